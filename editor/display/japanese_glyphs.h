// Made by artgen from po/ja.po (context "screen"): run `artgen <repo root>` after
// changing those texts. The characters of the "JAPANESE" sheet in code point order.
#pragma once

// clang-format off
inline constexpr char32_t kJapaneseGlyphs[] = U"、。いうえかがきぎくぐけこさしじすずせただつてでとなにのはふぶへまむめもやらりるわをんアィイウェエオカガキクグゲコサジスセソタチッテデトドノパピフブプヘベペボポマムメモラリルレロン・ー一三上下中了付位保値停元先入全再出切初前力動印去取右同名和域変外始存定専小左巻度弦弱強弾形復戻択押描曲更書替最欄止正波消減生用画番盤目直矩示移種端符節終絵続置聞色行表衰角解設貼足軽近連進選量録鍵長閉間除面音鳴";
// clang-format on
constexpr int kJapaneseSheetWidth = 192;
constexpr int kJapaneseSheetHeight = 312;
