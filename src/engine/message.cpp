/*
 * Maps handler names to small ids and back through one table shared by the process and guarded by
 * its mutex. An id is the name's position in a deque that only grows, so the first name added gets
 * 1.
 */
#include "engine/message.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct NameTable {
    std::mutex mutex;
    std::deque<std::string> names{std::string{}};  // deque: views stay valid as it grows
    std::unordered_map<std::string_view, MessageId> ids{{std::string_view{}, 0}};
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

MessageId InternMessageName(std::string_view name) {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(name); it != table.ids.end()) {
        return it->second;
    }
    const auto id = static_cast<MessageId>(table.names.size());
    // The map's key has to view this stored copy, since the caller's text may be gone after the
    // call.
    const std::string& stored = table.names.emplace_back(name);
    table.ids.emplace(stored, id);
    return id;
}

std::string_view MessageName(MessageId id) {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    return id < table.names.size() ? std::string_view(table.names[id]) : std::string_view{};
}

std::string_view PayloadKindName(const Payload& payload) {
    switch (payload.index()) {
        case 0:
            return "none";
        case 1:
            return "int";
        case 2:
            return "bool";
        default:
            return "string";
    }
}

}  // namespace engine
