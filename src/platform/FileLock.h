#pragma once
// An exclusive lock on a lock file, held until released or until the process
// ends (the system drops it then, after a crash too). Two programs that each
// take the lock for the same name: one has it, the other learns so at once.

#include <string>

namespace Platform {

class FileLock {
public:
    enum class Result {
        Taken,
        Held,   // another process (or another lock of this one) has it
        Failed, // error receives the reason
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Makes the lock file (mode 0600, never through a link) and takes the lock without waiting.
    [[nodiscard]] Result TryLock(const std::string& path, std::string* error = nullptr);
    // The same, shared: any number of holders, while nobody holds it exclusively.
    [[nodiscard]] Result TryLockShared(const std::string& path, std::string* error = nullptr);
    // Turns the exclusive lock held into a shared one.
    [[nodiscard]] bool Share(std::string* error = nullptr);
    void Release();
    bool IsHeld() const { return m_handle >= 0; }

private:
    Result Take(const std::string& path, int mode, std::string* error);
    long m_handle = -1;
};

} // namespace Platform
