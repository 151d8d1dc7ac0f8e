#pragma once

// One lazily created, never destroyed instance of T per process.
// Classes either use CSingleton<T>::getInstance() directly or derive from
// CSingleton<T> to publish their single live instance.
template <typename T>
class CSingleton {
  public:
    static T* getInstance() {
        if (s_instance == nullptr) {
            s_instance = new T();
        }
        return s_instance;
    }

    // True once the instance has been made (getInstance() would make it).
    static bool exists() { return s_instance != nullptr; }

  protected:
    CSingleton() = default;
    ~CSingleton() = default;

    // For derived classes whose instance is created elsewhere (for example
    // through a two-phase create) and that publish it themselves.
    static void setInstance(T* instance) { s_instance = instance; }

    static inline T* s_instance = nullptr;

  public:
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;
};
