/*
 * Takes an exclusive, non-blocking flock on tilefall.lock in the given folder and keeps the
 * descriptor open, since closing it gives the lock up.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tf::app {

InstanceLock::InstanceLock(const std::string& folder) {
    const std::string path = folder + "tilefall.lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    int locked = 0;
    while ((locked = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        m_state = State::Held;
        return;
    }
    // errno is read before close, which may overwrite it.
    m_state = errno == EWOULDBLOCK ? State::Taken : State::Missing;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace tf::app
