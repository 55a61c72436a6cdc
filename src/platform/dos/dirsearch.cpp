#include <cerrno>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/alias.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/dosdirectory.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/dos/namematch.h"
#include "platform/drives/absolutepath.h"
#include "platform/program/program.h"

namespace tandrel::platform {

/// One entry a search found.
struct SearchEntry {
    std::string name;
    std::int64_t size = 0;
    std::uint8_t attr = 0;
    std::string host_name;
    FileDate date;
};

struct SearchState {
    std::vector<SearchEntry> pending;  ///< every entry found, in order
    std::size_t next = 0;              ///< the next one to deliver
};

namespace {

FileDate file_date(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return {};
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

/// The directory part of a search pattern (with its separator) and the name part.
struct PatternParts {
    std::string_view dir;
    std::string_view name;
};

PatternParts pattern_parts(std::string_view pattern) {
    const auto split = pattern.find_last_of("\\/");
    if (split != std::string_view::npos) {
        return {pattern.substr(0, split + 1), pattern.substr(split + 1)};
    }
    const bool drive = pattern.size() >= 2 && pattern[1] == ':';
    return {pattern.substr(0, drive ? 2 : 0), pattern.substr(drive ? 2 : 0)};
}

/// True when the entry's hidden, system and directory bits are all allowed.
bool allowed(std::uint8_t attr, std::uint8_t attr_mask) {
    const std::uint8_t special = AttrHidden | AttrSystem | AttrDirectory | AttrVolume;
    return (attr & special & ~attr_mask) == 0;
}

/// The entry `host_name` of `dir` as a search result under its DOS name.
SearchEntry search_entry(const std::string& dir, const std::string& host_name,
                         std::string dosname) {
    SearchEntry entry;
    struct stat st {};
    host_stat(host_join(dir, host_name), st);
    entry.name = std::move(dosname);
    entry.attr = stat_attr(st, host_name);
    entry.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    entry.host_name = host_name;
    entry.date = file_date(st.st_mtime);
    return entry;
}

/// Every entry whose DOS name matches the wildcard pattern; "." and ".."
/// first in a directory below a drive's root.
void wildcard_search(const std::string& dir, bool root, std::string_view pattern,
                     std::uint8_t attr_mask, std::vector<SearchEntry>& found) {
    std::vector<std::string> names;
    host_names(dir, names);
    const auto aliases = dos_names(names);
    if (!root && (attr_mask & AttrDirectory) != 0) {
        for (const char* dots : {".", ".."}) {
            if (dos_match(pattern, dots)) {
                found.push_back(SearchEntry{dots, 0, AttrDirectory, dots, {}});
            }
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (dos_match(pattern, aliases[i])) {
            SearchEntry entry = search_entry(dir, names[i], aliases[i]);
            if (allowed(entry.attr, attr_mask)) {
                found.push_back(std::move(entry));
            }
        }
    }
}

/// The one entry an exact name means, when it exists and is allowed.
void name_search(const std::string& dir, std::string_view pattern, std::uint8_t attr_mask,
                 std::vector<SearchEntry>& found) {
    const std::string host_name = match_entry(dir, pattern);
    struct stat st {};
    if (lstat(host_join(dir, host_name).c_str(), &st) != 0) {
        return;
    }
    SearchEntry entry = search_entry(dir, host_name, dos_name_of(dir, host_name));
    if (allowed(entry.attr, attr_mask)) {
        found.push_back(std::move(entry));
    }
}

/// Copies the result fields of the next pending entry into `rec`.
int deliver(SearchRec& rec) {
    SearchState* search = rec.search.get();
    if (search == nullptr || search->next >= search->pending.size()) {
        return ErrNoMoreFiles;
    }
    const SearchEntry& entry = search->pending[search->next++];
    rec.name = entry.name;
    rec.size = entry.size;
    rec.attr = entry.attr;
    rec.host_name = entry.host_name;
    rec.date = entry.date;
    return ErrNone;
}

}  // namespace

SearchRec::SearchRec() = default;
SearchRec::~SearchRec() = default;

int dos_findfirst(std::string_view pattern, std::uint8_t attr_mask, SearchRec& rec) {
    rec.name.clear();
    rec.size = 0;
    rec.attr = 0;
    rec.search = std::make_unique<SearchState>();
    std::vector<SearchEntry>& found = rec.search->pending;
    const PatternParts parts = pattern_parts(cut_path(pattern));
    const HostName dir = resolve_dos(parts.dir);
    if (dir.error != 0) {
        return set_error(dir.error);
    }
    if (!host_is_dir(dir.path)) {
        return set_error(ErrPathNotFound);
    }
    const std::string_view name = parts.name.empty() ? std::string_view("*.*") : parts.name;
    const bool dots = name == "." || name == "..";
    if (has_wildcard(name) || dots) {
        wildcard_search(dir.path, dir.root, name, attr_mask, found);
    } else {
        name_search(dir.path, name, attr_mask, found);
    }
    if (found.empty()) {
        return set_error(has_wildcard(name) || dots ? ErrNoMoreFiles : ErrFileNotFound);
    }
    return set_error(deliver(rec));
}

int dos_findnext(SearchRec& rec) {
    return set_error(deliver(rec));
}

}  // namespace tandrel::platform
