// Texts in the user's language, through gettext.
#include "platform/gettext/user_language.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kTextDomain = "zqk";
// gettext's msgctxt: the context, then EOT, then the English text.
constexpr std::string_view kScreenContext = "screen\004";

std::string ProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace

std::string CatalogueFolder(const std::string& programPath, const std::string& buildFolder) {
    const std::filesystem::path program(programPath);
    const std::filesystem::path bin = program.parent_path();
    if (bin.filename() == "bin") {
        const std::filesystem::path installed = bin.parent_path() / ZQK_INSTALL_LOCALEDIR;
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return buildFolder;
}

void UseUserLanguage() {
    std::setlocale(LC_ALL, "");
    bindtextdomain(kTextDomain, CatalogueFolder(ProgramPath(), ZQK_BUILD_LOCALEDIR).c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::string UserText(std::string_view english) {
    if (english.empty()) return {};  // gettext("") is the catalogue's header
    const std::string text(english);
    return dgettext(kTextDomain, text.c_str());
}

std::string ScreenText(std::string_view english) {
    if (english.empty()) return {};
    const std::string key = std::string(kScreenContext) + std::string(english);
    const char* text = dgettext(kTextDomain, key.c_str());
    return text == key.c_str() || key == text ? std::string(english) : std::string(text);
}

bool UserLanguageTranslated() {
    // "" is the header of a loaded catalogue, and stays "" without one.
    return *dgettext(kTextDomain, "") != '\0';
}
