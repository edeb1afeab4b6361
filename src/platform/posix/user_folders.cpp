/*
 * Looks up the user's folders on Linux through GLib, XDG variables and /proc. Each lookup ends in
 * an owned string or in nullopt when there is no usable value. GLib's own strings are copied by
 * text(), while newly allocated ones go through take(), which also frees them.
 */
#include "platform/user_folders.h"

#include <glib.h>

namespace vimlo {
namespace {

// Null and empty both become nullopt, so callers have one case for a missing folder.
std::optional<std::string> text(const gchar* value) {
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

// An owned GLib string, freed here.
std::optional<std::string> take(gchar* value) {
    g_autofree gchar* owned = value;
    // The copy is made before `owned` is freed on return.
    return text(owned);
}

std::optional<std::string> special(GUserDirectory directory) {
    // GLib returns null for a special folder that is not set up, which text() turns into nullopt.
    return text(g_get_user_special_dir(directory));
}

// XDG variables must hold absolute paths; anything else is ignored, as the XDG base
// directory rules say.
std::optional<std::string> absoluteVariable(const char* name) {
    const gchar* value = g_getenv(name);
    // An empty value is not absolute either, so it is treated like an unset one.
    if (!value || !g_path_is_absolute(value)) {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace

std::optional<std::string> userFolder(UserFolder folder) {
    switch (folder) {
    case UserFolder::Home:
        return text(g_get_home_dir());
    case UserFolder::Desktop:
        return special(G_USER_DIRECTORY_DESKTOP);
    case UserFolder::Documents:
        return special(G_USER_DIRECTORY_DOCUMENTS);
    case UserFolder::Downloads:
        return special(G_USER_DIRECTORY_DOWNLOAD);
    case UserFolder::Pictures:
        return special(G_USER_DIRECTORY_PICTURES);
    case UserFolder::Music:
        return special(G_USER_DIRECTORY_MUSIC);
    case UserFolder::Videos:
        return special(G_USER_DIRECTORY_VIDEOS);
    case UserFolder::Templates:
        return special(G_USER_DIRECTORY_TEMPLATES);
    case UserFolder::Public:
        return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    case UserFolder::Config:
        return text(g_get_user_config_dir());
    case UserFolder::Data:
    // Both names give the same folder here, since XDG has a single user data folder.
    case UserFolder::LocalData:
        return text(g_get_user_data_dir());
    case UserFolder::Cache:
        return text(g_get_user_cache_dir());
    case UserFolder::Temp:
        return text(g_get_tmp_dir());
    case UserFolder::Executables:
        // A relative XDG_BIN_HOME, such as "bin", is passed over and the result is .local/bin
        // under the home folder.
        if (auto bin = absoluteVariable("XDG_BIN_HOME")) {
            return bin;
        }
        return take(g_build_filename(g_get_home_dir(), ".local", "bin", nullptr));
    case UserFolder::Fonts:
        return take(g_build_filename(g_get_user_data_dir(), "fonts", nullptr));
    case UserFolder::Runtime:
        // GLib would fall back to the cache folder; a page asking for the runtime folder
        // should learn that the session has none instead.
        return absoluteVariable("XDG_RUNTIME_DIR");
    case UserFolder::Resources: {
        // The link names the running executable, so /opt/app/bin/tool gives /opt/app/bin whatever
        // the working folder is.
        g_autofree gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
        if (!executable) {
            return std::nullopt;
        }
        return take(g_path_get_dirname(executable));
    }
    }
    // Reached only for a value outside the listed cases, as each of them returns.
    return std::nullopt;
}

} // namespace vimlo
