/*
 * Converts between the two picture structs and in-memory PNG bytes through libpng's simplified
 * png_image interface. Encoding checks that the stated size and the buffer length agree, then
 * writes twice: once to learn the byte count and once into a vector of that size. Decoding starts
 * in BeginRead, which parses the header and refuses sides outside 1 to 8192. It then sets the
 * wanted output format and finishes the read into a fresh picture, which replaces `out` only on
 * success. Failing paths free the png_image before returning.
 */
#include "base/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Pictures larger than any screen or icon we write are refused rather than allocated.
constexpr int kMaxSide = 8192;

bool SizeOk(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

std::vector<std::uint8_t> Write(png_image& image, const void* pixels, const void* colormap) {
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only sets `size` to the bytes needed. Stride 0 means
    // rows are packed with no padding.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap) == 0) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap) == 0) {
        png_image_free(&image);
        return {};
    }
    // The second call stores the length actually written, which is applied here.
    out.resize(size);
    return out;
}

bool Fail(png_image& image, std::string& error) {
    // libpng's own text is used when it set one, otherwise a generic reason.
    error = image.message[0] != '\0' ? image.message : "not a PNG file";
    png_image_free(&image);
    return false;
}

bool BeginRead(png_image& image, std::span<const std::uint8_t> file, std::string& error) {
    // The simplified reader requires a zeroed struct with the version set before begin_read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return Fail(image, error);
    }
    // Checked after the header is parsed and before any pixel buffer is sized, so an oversized
    // picture allocates nothing.
    if (!SizeOk(static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        error = "unsupported size";
        return false;
    }
    return true;
}

png_image ImageOf(int width, int height, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    return image;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PalettedPicture& picture) {
    if (!SizeOk(picture.width, picture.height) ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return {};
    }
    png_image image = ImageOf(picture.width, picture.height, PNG_FORMAT_RGB_COLORMAP);
    // All 256 palette entries are written, whichever indices the pixels use.
    image.colormap_entries = 256;
    return Write(image, picture.pixels.data(), picture.palette.data());
}

std::vector<std::uint8_t> EncodePng(const RgbaPicture& picture) {
    if (!SizeOk(picture.width, picture.height) ||
        picture.rgba.size() != 4 * static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height)) {
        return {};
    }
    png_image image = ImageOf(picture.width, picture.height, PNG_FORMAT_RGBA);
    return Write(image, picture.rgba.data(), nullptr);
}

bool DecodePng(std::span<const std::uint8_t> file, PalettedPicture& out, std::string& error) {
    png_image image;
    if (!BeginRead(image, file, error)) return false;
    // Only true palette files: anything else would be quantised, not read.
    if ((image.format & PNG_FORMAT_FLAG_COLORMAP) == 0 || image.colormap_entries > 256) {
        png_image_free(&image);
        error = "only 8-bit palette PNGs are read";
        return false;
    }
    // Asks for the palette as three bytes per entry (red, green, blue) written into the picture's
    // palette array.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    PalettedPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // With a colour-mapped format this is one byte per pixel, width times height.
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, picture.palette.data()) ==
        0) {
        return Fail(image, error);
    }
    // `out` is assigned only here, so a failed decode leaves the caller's picture untouched.
    out = std::move(picture);
    return true;
}

bool DecodePng(std::span<const std::uint8_t> file, RgbaPicture& out, std::string& error) {
    png_image image;
    if (!BeginRead(image, file, error)) return false;
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Four bytes per pixel: a 13 x 9 picture takes 468 bytes.
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        return Fail(image, error);
    }
    out = std::move(picture);
    return true;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well, because buffered bytes may fail to reach the file only at close;
    // both steps must succeed.
    return (std::fclose(f) == 0) && written;
}
