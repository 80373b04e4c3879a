/*
 * Converts between raw pixel rows and JPEG bytes with TurboJPEG, and replaces files on disk in one
 * step. Each codec call creates and destroys its own TurboJPEG handle, so calls share no state.
 * Decoding goes through the header check first, because the output buffer is sized from what the
 * header claims. Failures come back as an empty vector, an empty optional or false, not as
 * exceptions from the codec.
 */
#include "backends/sdl/jpeg_codec.h"

#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/log.h"

namespace desktop {

std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgbBottomUp, int width,
                                     int height, int quality) {
    return EncodeJpeg(rgbBottomUp, width, height, 3, quality);
}

std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgbBottomUp, int width,
                                     int height, int channels, int quality) {
    // The products are computed as size_t because int could overflow on large pictures. A 4 x 2
    // picture with 3 channels needs at least 24 bytes; a longer buffer is accepted and its tail
    // ignored.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        rgbBottomUp.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                 static_cast<std::size_t>(channels)) {
        engine::log::Error("JPEG: no picture to encode");
        return {};
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows are packed without padding. RGBX makes the encoder skip the fourth
    // byte, and the bottom-up flag flips the rows so the JPEG starts with the top one. As out
    // starts null, TurboJPEG allocates it, so it must go back through tjFree.
    const int result = tjCompress2(
        encoder, rgbBottomUp.data(), width, 0, height, channels == 4 ? TJPF_RGBX : TJPF_RGB, &out,
        &size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> jpeg;
    if (result == 0) {
        jpeg.assign(out, out + size);
    } else {
        // The message belongs to the handle, so it is read before tjDestroy.
        engine::log::Error(std::string("JPEG: ") + tjGetErrorStr2(encoder));
    }
    tjFree(out);
    tjDestroy(encoder);
    return jpeg;
}

std::optional<std::pair<int, int>> JpegSize(std::span<const std::uint8_t> jpeg) {
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const bool read =
        tjDecompressHeader3(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width,
                            &height, &subsampling, &colourspace) == 0;
    tjDestroy(decoder);
    if (!read || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> jpeg, std::int64_t maxPixels) {
    const auto size = JpegSize(jpeg);
    // The product is taken in 64 bits: 65500 x 65500 is 4,290,250,000, too big for an int. With
    // the default limit of 67,108,864, 8192 x 8192 still passes and 10000 x 10000 is refused.
    if (!size || static_cast<std::int64_t>(size->first) * size->second > maxPixels) {
        return std::nullopt;
    }
    const auto [width, height] = *size;
    DecodedImage decoded{width, height,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                                   static_cast<std::size_t>(height) * 3)};
    tjhandle decoder = tjInitDecompress();
    // Without the bottom-up flag the rows are written top first, unlike the encoder's input.
    const bool done = tjDecompress2(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                                    decoded.rgb.data(), width, 0, height, TJPF_RGB, 0) == 0;
    tjDestroy(decoder);
    if (!done) {
        return std::nullopt;
    }
    return decoded;
}

bool WriteFileAtomically(const std::filesystem::path& file,
                         const std::vector<std::uint8_t>& bytes) {
    // The temporary file sits beside the target because a rename cannot cross file systems.
    const std::filesystem::path temporary = file.string() + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        engine::log::Error("Cannot write " + file.string());
        return false;
    }
    // The order matters: fflush hands stdio's buffer to the kernel, then fsync puts it on disk.
    // Renaming before that could leave the final name on incomplete data after a power cut.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
                         std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    std::fclose(out);
    std::error_code error;
    // The comma expression renames only when the write succeeded, then tests the error it set. An
    // existing target is replaced.
    if (!written || (std::filesystem::rename(temporary, file, error), error)) {
        std::filesystem::remove(temporary, error);
        engine::log::Error("Cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace desktop
