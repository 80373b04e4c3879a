/*
 * Joins the fields of a given local time into a photo's file name, without padding any of them.
 */
#include "photo/photo_file_name.h"

namespace pelko {

std::string PhotoFileName(const platform::LocalDateTime& when) {
    return "TalkingPhoto_" + std::to_string(when.year) + std::to_string(when.month) +
           std::to_string(when.day) + std::to_string(when.hour) + std::to_string(when.minute) +
           std::to_string(when.second) + ".jpg";
}

}  // namespace pelko
