#pragma once

#include <string>

namespace tf::app {

// Keeps a second tilefall off a data folder that one already plays from, so two runs never
// write over each other's records. The lock lasts as long as the object; the system drops it
// when the process ends, however it ends.
class InstanceLock {
  public:
    enum class State {
        Held,     // ours until the object goes
        Taken,    // another process holds the folder
        Missing,  // no lock file can be made there; the run goes on unguarded
    };

    // `folder` ends in '/'.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }

  private:
    int m_fd = -1;
    State m_state = State::Missing;
};

}  // namespace tf::app
