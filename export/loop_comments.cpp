/*
 * Adds LOOPSTART and LOOPLENGTH Vorbis comments to a finished file, replacing any already there.
 * FLAC goes through libFLAC's metadata chain, which rewrites the comment block. Ogg Vorbis and
 * Opus are split into pages with libogg, the comment header packet is parsed, edited and rebuilt,
 * and the header pages are made anew. Every later page is copied with a renumbered sequence and a
 * fresh checksum, and the whole file is written back over itself.
 */
#include "export/loop_comments.h"

#include <FLAC/metadata.h>
#include <ogg/ogg.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "base/little_endian.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::vector<std::string> LoopComments(const LoopPoints& loop) {
    return {"LOOPSTART=" + std::to_string(loop.start), "LOOPLENGTH=" + std::to_string(loop.length)};
}

// Matches a name case-insensitively only when '=' follows it directly: "loopstart=5" matches,
// while "LOOPSTARTX=1" and a bare "LOOPSTART" do not. Each name passed in must be uppercase, since
// only the entry's letters are uppercased.
bool IsLoopComment(const std::string& entry) {
    auto named = [&](const char* name) {
        const std::size_t n = std::strlen(name);
        if (entry.size() <= n || entry[n] != '=') return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::toupper(static_cast<unsigned char>(entry[i])) != name[i]) return false;
        }
        return true;
    };
    return named("LOOPSTART") || named("LOOPLENGTH");
}

std::string AddToFlac(const std::string& path, const LoopPoints& loop) {
    std::unique_ptr<FLAC__Metadata_Chain, void (*)(FLAC__Metadata_Chain*)> chain(
        FLAC__metadata_chain_new(), &FLAC__metadata_chain_delete);
    if (!chain || !FLAC__metadata_chain_read(chain.get(), path.c_str()))
        return "the FLAC file could not be read back to mark its loop";
    std::unique_ptr<FLAC__Metadata_Iterator, void (*)(FLAC__Metadata_Iterator*)> it(
        FLAC__metadata_iterator_new(), &FLAC__metadata_iterator_delete);
    if (!it) return "out of memory";
    // Walks the blocks until the first Vorbis comment block; when there is none, the loop leaves
    // the iterator on the last block.
    FLAC__metadata_iterator_init(it.get(), chain.get());
    FLAC__StreamMetadata* comments = nullptr;
    do {
        if (FLAC__metadata_iterator_get_block_type(it.get()) ==
            FLAC__METADATA_TYPE_VORBIS_COMMENT) {
            comments = FLAC__metadata_iterator_get_block(it.get());
            break;
        }
    } while (FLAC__metadata_iterator_next(it.get()));
    if (!comments) {
        // A new block is inserted after the last one, and the chain then owns it.
        comments = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
        if (!comments || !FLAC__metadata_iterator_insert_block_after(it.get(), comments))
            return "the FLAC file's comments could not be made";
    }
    for (const std::string& entry : LoopComments(loop)) {
        FLAC__StreamMetadata_VorbisComment_Entry e{};
        e.length = static_cast<FLAC__uint32>(entry.size());
        e.entry = reinterpret_cast<FLAC__byte*>(const_cast<char*>(entry.data()));
        // replace_comment copies the entry and drops older ones of the same name.
        if (!FLAC__metadata_object_vorbiscomment_replace_comment(comments, e, true, true))
            return "the FLAC file's comments could not be changed";
    }
    // Padding is gathered at the end so that a grown comment block can take its room from the
    // padding in the write below.
    FLAC__metadata_chain_sort_padding(chain.get());
    if (!FLAC__metadata_chain_write(chain.get(), true, false))
        return "the FLAC file's loop comments could not be written";
    return {};
}

// A comment packet: magic, vendor string, the comments, then (Vorbis only) a framing bit.
struct CommentPacket {
    Bytes magic;
    std::string vendor;
    std::vector<std::string> entries;
    bool framingBit;
};

// Reads the layout BuildComments writes: magic, a little-endian 32-bit length and the vendor text,
// a count, then one length and text per entry. A short or truncated packet gives false. Any
// framing bit or trailing bytes after the entries are left unread.
bool ParseComments(const Bytes& packet, std::size_t magicSize, CommentPacket& out) {
    std::size_t at = magicSize;
    auto take32 = [&](std::uint32_t& v) {
        // The subtraction cannot wrap: `at` starts at magicSize, which the size check below keeps
        // within the packet, and it only grows by amounts already checked.
        if (packet.size() - at < 4) return false;
        v = LoadLe32(&packet[at]);
        at += 4;
        return true;
    };
    auto takeText = [&](std::string& text) {
        std::uint32_t n = 0;
        if (!take32(n) || packet.size() - at < n) return false;
        text.assign(reinterpret_cast<const char*>(&packet[at]), n);
        at += n;
        return true;
    };
    if (packet.size() < magicSize) return false;
    out.magic.assign(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(magicSize));
    std::uint32_t count = 0;
    if (!takeText(out.vendor) || !take32(count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string entry;
        if (!takeText(entry)) return false;
        out.entries.push_back(entry);
    }
    return true;
}

Bytes BuildComments(const CommentPacket& c) {
    Bytes out = c.magic;
    AppendLe32(out, static_cast<std::uint32_t>(c.vendor.size()));
    out.insert(out.end(), c.vendor.begin(), c.vendor.end());
    AppendLe32(out, static_cast<std::uint32_t>(c.entries.size()));
    for (const std::string& e : c.entries) {
        AppendLe32(out, static_cast<std::uint32_t>(e.size()));
        out.insert(out.end(), e.begin(), e.end());
    }
    if (c.framingBit) out.push_back(1);
    return out;
}

void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Vorbis has three header packets (identification, comments, codebooks), Opus two
// (head, tags); the comments are the second. The headers are paged anew with the
// changed comments, and every later page is copied with its sequence number moved
// by the change in header pages and its checksum renewed.
std::string AddToOgg(const std::string& path, AudioFormat format, const LoopPoints& loop) {
    const bool vorbis = format == AudioFormat::Ogg;
    const int headerPackets = vorbis ? 3 : 2;
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory and handed to the sync layer in one buffer.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) return "the Ogg file could not be read back to mark its loop";

    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));

    std::vector<Bytes> pages;
    ogg_page page;
    while (true) {
        const int r = ogg_sync_pageout(&sync, &page);
        if (r == 0) break;
        // A negative result marks skipped bytes where no page was found, so the search goes on.
        if (r < 0) continue;
        Bytes raw(page.header, page.header + page.header_len);
        raw.insert(raw.end(), page.body, page.body + page.body_len);
        pages.push_back(std::move(raw));
    }
    ogg_sync_clear(&sync);
    if (pages.empty()) return "the Ogg file holds no pages";

    // The header of an Ogg page is 27 fixed bytes plus its segment table, whose entry count is
    // byte 26. The view points into `raw`, so `raw` must hold exactly one page and must outlive
    // the view.
    auto asPage = [](Bytes& raw) {
        ogg_page p{};
        p.header = raw.data();
        p.header_len = 27 + raw[26];
        p.body = raw.data() + p.header_len;
        p.body_len = static_cast<long>(raw.size()) - p.header_len;
        return p;
    };

    ogg_stream_state stream;
    ogg_page first = asPage(pages[0]);
    const int serial = ogg_page_serialno(&first);
    ogg_stream_init(&stream, serial);
    std::vector<Bytes> headers;
    std::size_t headerPages = 0;
    // Feeds pages in until the header packets are out; headerPages counts the pages those packets
    // used.
    while (static_cast<int>(headers.size()) < headerPackets && headerPages < pages.size()) {
        ogg_page p = asPage(pages[headerPages++]);
        if (ogg_stream_pagein(&stream, &p) != 0) break;
        ogg_packet packet;
        while (static_cast<int>(headers.size()) < headerPackets &&
               ogg_stream_packetout(&stream, &packet) == 1)
            headers.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    ogg_packet extra;
    // Headers may be replaced wholesale only if they end a page: no further packet is waiting in
    // the stream, and the next page does not continue one.
    const bool headersEndPage =
        ogg_stream_packetpeek(&stream, &extra) == 0 && (headerPages >= pages.size() || [&] {
            ogg_page next = asPage(pages[headerPages]);
            return ogg_page_continued(&next) == 0;
        }());
    ogg_stream_clear(&stream);
    if (static_cast<int>(headers.size()) < headerPackets || !headersEndPage)
        return "the Ogg file's headers are not laid out as expected";

    CommentPacket comments;
    // A Vorbis comment header begins with the packet type 3 and "vorbis" (7 bytes); an Opus one
    // begins with "OpusTags" (8 bytes).
    const std::size_t magicSize = vorbis ? 7 : 8;
    const bool magicOk =
        vorbis ? (headers[1].size() >= 7 && headers[1][0] == 3 &&
                  std::memcmp(&headers[1][1], "vorbis", 6) == 0)
               : (headers[1].size() >= 8 && std::memcmp(headers[1].data(), "OpusTags", 8) == 0);
    if (!magicOk || !ParseComments(headers[1], magicSize, comments))
        return "the Ogg file's comment header could not be read";
    // Only Vorbis ends its comment header with a framing bit.
    comments.framingBit = vorbis;
    // Old loop comments of either name are dropped before the new pair is appended, so exactly one
    // of each remains.
    std::erase_if(comments.entries, IsLoopComment);
    for (const std::string& e : LoopComments(loop)) comments.entries.push_back(e);
    headers[1] = BuildComments(comments);

    Bytes out;
    ogg_stream_init(&stream, serial);
    int newHeaderPages = 0;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        ogg_packet packet{};
        packet.packet = headers[i].data();
        packet.bytes = static_cast<long>(headers[i].size());
        // Header packets carry granule position 0, and only the first opens the stream.
        packet.b_o_s = i == 0 ? 1 : 0;
        packet.granulepos = 0;
        packet.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&stream, &packet);
        // The first packet has a page of its own; the rest end the header pages.
        if (i == 0 || i + 1 == headers.size()) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                AppendPage(out, page);
                ++newHeaderPages;
            }
        }
    }
    ogg_stream_clear(&stream);

    // Example: headers that took 2 pages and now take 3 give a shift of +1, so each later page's
    // sequence number rises by one. A negative shift wraps in the unsigned addition and so
    // subtracts.
    const long shift = newHeaderPages - static_cast<long>(headerPages);
    for (std::size_t i = headerPages; i < pages.size(); ++i) {
        Bytes& raw = pages[i];
        StoreLe32(&raw[18], static_cast<std::uint32_t>(LoadLe32(&raw[18]) + shift));
        ogg_page p = asPage(raw);
        // The view points into `raw`, so the renewed checksum is written into the page bytes
        // copied next.
        ogg_page_checksum_set(&p);
        out.insert(out.end(), raw.begin(), raw.end());
    }

    // The file is truncated and written whole; a failed write shows in the stream state checked
    // after closing.
    std::ofstream write(path, std::ios::binary | std::ios::trunc);
    write.write(reinterpret_cast<const char*>(out.data()),
                static_cast<std::streamsize>(out.size()));
    write.close();
    if (!write) return "the Ogg file's loop comments could not be written";
    return {};
}

}  // namespace

// WAV takes its loop as a smpl chunk instead, so it and MP3 get the refusal message.
std::string AddLoopComments(const std::string& path, AudioFormat format, const LoopPoints& loop) {
    if (format == AudioFormat::Flac) return AddToFlac(path, loop);
    if (format == AudioFormat::Ogg || format == AudioFormat::Opus)
        return AddToOgg(path, format, loop);
    return "this format takes no loop comments";
}
