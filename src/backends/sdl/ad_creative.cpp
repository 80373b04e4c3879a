#include "backends/sdl/ad_creative.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/activity.h"

namespace desktop {
namespace {

std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char raw : text) {
        const auto c = static_cast<unsigned char>(raw);
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

std::optional<AdCreative> ParseAdCreative(std::string_view document, std::string& why) {
    const nlohmann::json json = nlohmann::json::parse(document, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        why = "the creative is not a JSON object";
        return std::nullopt;
    }
    AdCreative creative;
    const auto picture = json.find("picture");
    if (picture == json.end() || !picture->is_string()) {
        why = "the creative has no picture";
        return std::nullopt;
    }
    creative.picture = picture->get<std::string>();
    if (!creative.picture.starts_with('/') && !platform::IsOpenableUrl(creative.picture)) {
        why = "the creative's picture is neither a host path nor an https address";
        return std::nullopt;
    }
    const auto click = json.find("clickUrl");
    if (click == json.end() || !click->is_string() ||
        !platform::IsOpenableUrl(click->get<std::string>())) {
        why = "the creative's clickUrl is not an https address";
        return std::nullopt;
    }
    creative.clickUrl = click->get<std::string>();
    if (const auto close = json.find("closeAfterSeconds"); close != json.end()) {
        if (!close->is_number_integer() || close->get<int>() < 0 || close->get<int>() > 30) {
            why = "the creative's closeAfterSeconds is not a whole number from 0 to 30";
            return std::nullopt;
        }
        creative.closeAfterSeconds = close->get<int>();
    }
    return creative;
}

bool IsValidAdUnitId(std::string_view unit) {
    return !unit.empty() && unit.size() <= 64 &&
           std::all_of(unit.begin(), unit.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '-' || c == '_';
           });
}

std::optional<AdPicture> DecodeAdPicture(std::string_view bytes, const PictureLimits& limits,
                                         std::string& why) {
    if (bytes.size() > limits.maxBytes) {
        why = "the picture is over " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        why = "the picture is not a PNG or JPEG image";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        static_cast<std::int64_t>(width) * height > limits.maxPixels) {
        why = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels, over the limit";
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        why = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return std::nullopt;
    }
    AdPicture picture{width, height, {}};
    picture.rgba.assign(
        pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

bool WriteAdPicture(const AdPicture& picture, const std::filesystem::path& file) {
    return stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

std::string CreativeAddress(const std::string& base, const std::string& unit,
                            const std::vector<std::pair<std::string, std::string>>& extras) {
    std::string address = base + "/ads/" + unit + ".json";
    char separator = '?';
    for (const auto& [key, value] : extras) {
        address += separator + PercentEncoded(key) + "=" + PercentEncoded(value);
        separator = '&';
    }
    return address;
}

}  // namespace desktop
