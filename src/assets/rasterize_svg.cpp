// pelko-rasterize-svg: draws SVG pictures into PNGs at build time, either packed into one
// sprite sheet with its map (the format engine::ui::SpriteSheet reads) or one picture each.
//   pelko-rasterize-svg sheet OUT_BASE CELL_W CELL_H COLUMNS SVG...
//       writes OUT_BASE.png and OUT_BASE.json; sprite names are the files' stems, cells are
//       filled row by row in the order given
//   pelko-rasterize-svg pictures OUT_FOLDER WIDTH HEIGHT SVG...
//       writes OUT_FOLDER/<stem>.png for each file
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The code below relies on `rgba` holding exactly width * height * 4 bytes, with no padding
// between rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // straight (not premultiplied) alpha, rows from the top
};

// The first byte of pixel (x, y) of an RGBA picture `width` pixels wide.
std::size_t At(int x, int y, int width) {
    // Widened before multiplying, so large pictures do not overflow an int. At(1, 2, 10) is (20 +
    // 1) * 4 = 84, and At(0, height, width) is the size of the whole picture in bytes.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           4;
}

// Renders one SVG scaled to fit width x height (keeping its aspect, centred).
std::optional<Picture> Render(const std::filesystem::path& file, int width, int height) {
    // GLib expects the error pointer to be null before a call that may set it; once set, the error
    // is ours to free.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (handle == nullptr) {
        std::fprintf(stderr, "pelko-rasterize-svg: %s: %s\n", file.c_str(),
                     error != nullptr ? error->message : "cannot be read");
        if (error != nullptr) {
            g_error_free(error);
        }
        return std::nullopt;
    }
    // A new image surface starts fully transparent, so the margins left by keeping the aspect stay
    // transparent.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error) != 0;
    // The context and the handle are finished with whether or not drawing worked; the surface is
    // kept, since the pixels are still to be read from it.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        std::fprintf(stderr, "pelko-rasterize-svg: %s: %s\n", file.c_str(),
                     error != nullptr ? error->message : "cannot be drawn");
        if (error != nullptr) {
            g_error_free(error);
        }
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo asks for a flush before its pixels are read directly, so that pending drawing has
    // landed in memory.
    cairo_surface_flush(surface);
    Picture picture{width, height, std::vector<unsigned char>(At(0, height, width))};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo chooses the length of its rows, so they are stepped by its stride and not by width *
    // 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cairo keeps premultiplied native-endian ARGB: B, G, R, A in memory here.
            const unsigned char* in = data + y * stride + x * 4;
            unsigned char* out = &picture.rgba[At(x, y, width)];
            const unsigned alpha = in[3];
            for (int c = 0; c < 3; ++c) {
                // Reads B, G, R backwards: c = 0 takes byte 2, which is red.
                const unsigned value = in[2 - c];
                // Undoes the premultiplying, rounding to nearest: value 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Zero alpha is handled apart to avoid dividing by zero,
                // and the cap keeps the result within a byte.
                out[c] = alpha == 0 ? 0
                                    : static_cast<unsigned char>(
                                          std::min(255u, (value * 255u + alpha / 2) / alpha));
            }
            out[3] = static_cast<unsigned char>(alpha);
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

// Reports its own failure, so callers only pass on the exit code. The folder must already exist;
// both modes create it first.
bool WritePng(const std::filesystem::path& file, const Picture& picture) {
    if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                       picture.width * 4) == 0) {
        std::fprintf(stderr, "pelko-rasterize-svg: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// Renders every cell in memory before writing anything, so a picture that fails to render leaves
// earlier output files untouched. `columns` must be above zero, which Number ensures.
int Sheet(const std::filesystem::path& base, int cellW, int cellH, int columns,
          const std::vector<std::filesystem::path>& files) {
    const int count = static_cast<int>(files.size());
    // Rounds up so a part-filled last row is kept: 7 files in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    // Zero-filled, so cells left over in the last row stay transparent.
    Picture sheet{cellW * columns, cellH * rows,
                  std::vector<unsigned char>(At(0, cellH * rows, cellW * columns), 0)};
    std::string map = "{\n  \"width\": " + std::to_string(sheet.width) +
                      ",\n  \"height\": " + std::to_string(sheet.height) + ",\n  \"sprites\": {\n";
    for (int i = 0; i < count; ++i) {
        const auto cell = Render(files[static_cast<std::size_t>(i)], cellW, cellH);
        if (!cell) {
            return 1;
        }
        // With 3 columns, picture 4 lands in column 1 of row 1, at (cellW, cellH).
        const int x0 = (i % columns) * cellW, y0 = (i / columns) * cellH;
        // Copied a row at a time, because a row of the sheet spans all the columns.
        for (int y = 0; y < cellH; ++y) {
            std::copy_n(&cell->rgba[At(0, y, cellW)], cellW * 4,
                        &sheet.rgba[At(x0, y0 + y, sheet.width)]);
        }
        // Each entry is x, y, width, height in pixels. JSON allows no comma after the last one.
        map += "    \"" + files[static_cast<std::size_t>(i)].stem().string() + "\": [" +
               std::to_string(x0) + ", " + std::to_string(y0) + ", " + std::to_string(cellW) +
               ", " + std::to_string(cellH) + "]" + (i + 1 < count ? ",\n" : "\n");
    }
    map += "  }\n}\n";
    std::filesystem::create_directories(base.parent_path());
    // The extension is appended, not replaced, so a base name containing a dot is kept whole. The
    // map is written only once the picture has been.
    if (!WritePng(base.string() + ".png", sheet)) {
        return 1;
    }
    std::FILE* out = std::fopen((base.string() + ".json").c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "pelko-rasterize-svg: cannot write %s.json\n", base.c_str());
        return 1;
    }
    std::fputs(map.c_str(), out);
    std::fclose(out);
    return 0;
}

// Writes each picture as soon as it is rendered and stops at the first failure; those already
// written stay on disk. Files with the same stem share one output name, so the later replaces the
// earlier.
int Pictures(const std::filesystem::path& folder, int width, int height,
             const std::vector<std::filesystem::path>& files) {
    std::filesystem::create_directories(folder);
    for (const auto& file : files) {
        const auto picture = Render(file, width, height);
        if (!picture || !WritePng(folder / (file.stem().string() + ".png"), *picture)) {
            return 1;
        }
    }
    return 0;
}

// Accepts 1..8192 for sizes and the column count alike. std::stoi throws on text without a number
// or one too big for an int; both end in the same message as a value out of range.
std::optional<int> Number(const char* text) {
    try {
        const int value = std::stoi(text);
        if (value > 0 && value <= 8192) {
            return value;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "pelko-rasterize-svg: \"%s\" is not a size\n", text);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Leaves out the program's name, so args[i] is argv[i + 1].
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 5 && args[0] == "sheet") {
        // Five entries in args mean argv[5] exists; a sixth, the first SVG, is checked for below.
        const auto w = Number(argv[3]), h = Number(argv[4]), columns = Number(argv[5]);
        if (!w || !h || !columns || args.size() < 6) {
            return 2;
        }
        return Sheet(args[1], *w, *h, *columns, {args.begin() + 5, args.end()});
    }
    // This mode has no column count, so five entries already include one SVG and the files start
    // at index 4.
    if (args.size() >= 5 && args[0] == "pictures") {
        const auto w = Number(argv[3]), h = Number(argv[4]);
        if (!w || !h) {
            return 2;
        }
        return Pictures(args[1], *w, *h, {args.begin() + 4, args.end()});
    }
    std::fprintf(stderr,
                 "usage: pelko-rasterize-svg sheet OUT_BASE CELL_W CELL_H COLUMNS SVG...\n"
                 "       pelko-rasterize-svg pictures OUT_FOLDER WIDTH HEIGHT SVG...\n");
    // Exit code 2 marks a wrong command line; 1 marks a picture that could not be drawn or
    // written.
    return 2;
}
