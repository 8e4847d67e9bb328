#include "engine/storage.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sw {

namespace {

bool fail(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

std::string error_text(int err) { return std::strerror(err); }

bool write_all(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself when it is no link), so that a
// save.ini kept elsewhere through a link stays a link and its target gets the new contents.
std::optional<std::string> through_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {  // 40: the kernel's own limit on a chain of links
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n < 0) return path;  // not a link, or not there yet
        if (size_t(n) >= sizeof target) return std::nullopt;
        std::string next(target, size_t(n));
        path = next.front() == '/' ? next : folder_of(path) + "/" + next;
    }
    return std::nullopt;
}

// The descriptor closes on every way out, and with it goes the lock it holds.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// What a file that is no regular file is, for the reason it is refused.
std::string kind_of_file(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "another kind of file";
}

}  // namespace

bool replace_file(const std::string& path, std::string_view contents, std::string* why) {
    const std::optional<std::string> target = through_links(path);
    if (!target) return fail(why, "too many symbolic links");
    // The rename would put a regular file in place of a device, a pipe or a socket (a player's
    // `--record /dev/null`, run as root, would remove /dev/null), and a folder refuses it anyway.
    struct stat present {};
    if (::stat(target->c_str(), &present) == 0 && !S_ISREG(present.st_mode))
        return fail(why, "cannot write " + *target + ": it is not a regular file (" + kind_of_file(present.st_mode) + ")");
    const std::string folder = folder_of(*target);
    const size_t slash = target->rfind('/');
    std::string temp = folder + "/" + target->substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp.XXXXXX";
    // mkostemp creates the file exclusively: a link planted under the chosen name makes it pick
    // another name rather than write through the link.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(why, "cannot make a temporary file in " + folder + ": " + error_text(errno));
    struct stat old {};
    const mode_t mode = ::stat(target->c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, contents) && ::fsync(fd) == 0;
    const int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), target->c_str()) != 0) {
        const int rename_err = ok ? errno : err;
        ::unlink(temp.c_str());
        return fail(why, "cannot write " + *target + ": " + error_text(rename_err));
    }
    // The rename itself must reach the disk too.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

std::string FolderStorage::path(const std::string& name) const {
    if (dir_.empty()) return name;
    return dir_.back() == '/' ? dir_ + name : dir_ + "/" + name;
}

FileRead read_regular_file(const std::string& path, size_t max_bytes) {
    FileRead r;
    auto refuse = [&](const std::string& why) {
        r.status = FileRead::Status::refused;
        r.why = why;
        r.text.clear();
        return r;
    };
    // Non-blocking: opening a pipe must not wait for a writer that may never come.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT) return r;  // missing
        return refuse("cannot be opened: " + error_text(errno));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return refuse("cannot be examined: " + error_text(errno));
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file (" + kind_of_file(st.st_mode) + ")");
    const std::string too_large = "is larger than " + std::to_string(max_bytes) + " bytes";
    if (st.st_size < 0 || size_t(st.st_size) > max_bytes) return refuse(too_large);
    try {
        r.text.reserve(size_t(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(f.fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                return refuse("cannot be read: " + error_text(errno));
            }
            if (n == 0) break;
            // The file may grow while it is read; what counts is what was read.
            if (r.text.size() + size_t(n) > max_bytes) return refuse(too_large);
            r.text.append(buf, size_t(n));
        }
    } catch (const std::bad_alloc&) {
        return refuse("cannot be read: out of memory");
    }
    r.status = FileRead::Status::ok;
    return r;
}

FileRead FolderStorage::read(const std::string& name) const { return read_regular_file(path(name), max_bytes_); }

void FolderStorage::remove_stale_temporaries(const std::string& name) const {
    // Called under the lock: no copy of the game is between making a temporary file and renaming
    // it, so any left for this file belong to a writer that was killed.
    DIR* d = ::opendir(dir_.empty() ? "." : dir_.c_str());
    if (!d) return;
    const std::string prefix = name + ".tmp.";
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n.size() == prefix.size() + 6 && n.starts_with(prefix)) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

int FolderStorage::lock(std::string* why) const {
    // No link is followed to the lock file: a planted one must not make us create files elsewhere.
    const int fd = ::open(path(lock_name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = "cannot open the lock file " + path(lock_name) + ": " + error_text(errno);
        return -1;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        *why = "cannot lock " + path(lock_name) + ": " + error_text(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

WriteResult FolderStorage::write(const std::string& name, std::string contents) {
    WriteResult result;
    const Fd held{lock(&result.why)};
    if (held.fd < 0) return result;
    remove_stale_temporaries(name);
    if (!replace_file(path(name), contents, &result.why)) return result;
    result.status = WriteResult::Status::written;
    return result;
}

WriteResult FolderStorage::remove(const std::string& name) {
    WriteResult result;
    const Fd held{lock(&result.why)};
    if (held.fd < 0) return result;
    if (::unlink(path(name).c_str()) != 0 && errno != ENOENT) {
        result.why = "cannot delete " + path(name) + ": " + error_text(errno);
        return result;
    }
    result.status = WriteResult::Status::written;
    return result;
}

std::vector<std::string> FolderStorage::names() const {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir_.empty() ? "." : dir_.c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.empty() || n[0] == '.' || n.find(".tmp.") != std::string::npos) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            out.push_back(n);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

WriteResult FolderStorage::update(const std::string& name, FileChange change) {
    WriteResult result;
    const Fd held{lock(&result.why)};
    if (held.fd < 0) return result;
    remove_stale_temporaries(name);
    const FileRead now = read(name);
    if (now.refused()) {
        result.why = path(name) + " " + now.why;
        return result;
    }
    const std::optional<std::string> next = change(now.contents());
    if (!next || (now.ok() && *next == now.text)) {
        result.status = WriteResult::Status::unchanged;
        return result;
    }
    // The file as it is stays readable; the change is what is given up.
    if (next->size() > max_bytes_) {
        result.why = path(name) + " would grow past " + std::to_string(max_bytes_) +
                     " bytes, the most it may hold, so the change is not written";
        return result;
    }
    if (!replace_file(path(name), *next, &result.why)) return result;
    result.status = WriteResult::Status::written;
    if (after_update) after_update(name, now.text, *next);
    return result;
}

bool FolderStorage::locked(const std::function<bool(std::string*)>& job, std::string* why) const {
    std::string reason;
    const Fd held{lock(&reason)};
    if (held.fd < 0) return fail(why, reason);
    return job(why);
}

WriteResult MemoryStorage::remove(const std::string& name) {
    if (fail_writes) return {WriteResult::Status::failed, "the disk is full"};
    files.erase(name);
    ++writes;
    return {WriteResult::Status::written, {}};
}

FileRead MemoryStorage::read(const std::string& name) const {
    FileRead r;
    if (const auto it = refused.find(name); it != refused.end()) {
        r.status = FileRead::Status::refused;
        r.why = it->second;
    } else if (const auto f = files.find(name); f != files.end()) {
        r.status = FileRead::Status::ok;
        r.text = f->second;
    }
    return r;
}

WriteResult MemoryStorage::update(const std::string& name, FileChange change) {
    WriteResult result;
    const FileRead now = read(name);
    if (now.refused()) {
        result.why = now.why;
        return result;
    }
    const std::optional<std::string> next = change(now.contents());
    if (!next || (now.ok() && *next == now.text)) {
        result.status = WriteResult::Status::unchanged;
        return result;
    }
    if (fail_writes) {
        result.why = "the disk is full";
        return result;
    }
    files[name] = *next;
    ++writes;
    result.status = WriteResult::Status::written;
    return result;
}

}  // namespace sw
