/*
 * Hands a file to another application without holding up the caller. ShareFile checks the file and
 * starts a thread; Run tries the portal there and falls back to the opener program when that
 * fails. Both attempts block their thread, and failures are only logged. The destructor joins the
 * threads, so it waits for shares still in progress.
 */
#include "backends/sdl/desktop_share_sheet.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace desktop {

bool OpenWithPortal(const std::filesystem::path& file) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        engine::log::Info(std::string("Share: no session bus: ") +
                          (error != nullptr ? error->message : "unknown"));
        g_clear_error(&error);
        return false;
    }
    // Close-on-exec keeps this descriptor out of an opener program that another share may start
    // meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine::log::Error("Share: cannot open " + file.string() + ": " + std::strerror(errno));
        g_object_unref(bus);
        return false;
    }
    GUnixFDList* fds = g_unix_fd_list_new();
    // The list duplicates the descriptor, so ours can be closed at once. The handle is an index
    // into the list, which is what the message carries, or -1 on failure.
    const int handle = g_unix_fd_list_append(fds, fd, &error);
    ::close(fd);
    bool answered = false;
    if (handle >= 0) {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "ask", g_variant_new_boolean(TRUE));
        // Waits at most 5000 ms; a timeout counts as no answer and leads Run to the fallback. A
        // reply means the portal accepted the request, not that the user picked an application.
        GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
            bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "org.freedesktop.portal.OpenURI", "OpenFile",
            g_variant_new("(sha{sv})", "", handle, &options), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, fds, nullptr, nullptr, &error);
        if (reply != nullptr) {
            answered = true;
            g_variant_unref(reply);
        }
    }
    if (!answered) {
        engine::log::Info(std::string("Share: the desktop portal did not answer: ") +
                          (error != nullptr ? error->message : "unknown"));
    }
    g_clear_error(&error);
    g_object_unref(fds);
    g_object_unref(bus);
    return answered;
}

bool OpenWithProgram(const std::string& opener, const std::filesystem::path& file) {
    // argv needs writable, zero-terminated strings, hence the copies.
    std::vector<char> program(opener.begin(), opener.end());
    program.push_back('\0');
    const std::string path = file.string();
    std::vector<char> argument(path.begin(), path.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is returned, not left in errno.
    const int error = posix_spawnp(&child, program.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log::Error("Share: cannot start " + opener + ": " + std::strerror(error));
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; otherwise the child would not be
    // reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        engine::log::Error("Share: " + opener + " could not open " + path);
    }
    return ok;
}

DesktopShareSheet::DesktopShareSheet(std::string opener, bool usePortal)
    : opener_(std::move(opener)), usePortal_(usePortal) {}

DesktopShareSheet::~DesktopShareSheet() {
    // Run never takes this mutex, so joining while holding it cannot deadlock.
    std::lock_guard lock(mutex_);
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void DesktopShareSheet::ShareFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        engine::log::Error("Share: " + file.string() + " is not a saved photo");
        return;
    }
    std::lock_guard lock(mutex_);
    // The path is copied into the thread, as the caller's reference may be gone before Run uses
    // it.
    workers_.emplace_back([this, file] { Run(file); });
}

void DesktopShareSheet::Run(std::filesystem::path file) {
    if (usePortal_ && OpenWithPortal(file)) {
        engine::log::Info("Share: offered " + file.string() + " through the desktop portal");
        return;
    }
    if (OpenWithProgram(opener_, file)) {
        engine::log::Info("Share: opened " + file.string() + " with " + opener_);
    }
}

}  // namespace desktop
