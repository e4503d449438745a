#pragma once
#include <any>
#include <map>
#include <mutex>
#include <string>

namespace Tamsel {

// A process-wide table of named values. Writers are serialised by the lock; readers are on
// the main thread.
class GlobalVariables {
  public:
    static inline std::mutex lockObject;

    static void Set(const std::string& key, std::any value) {
        std::lock_guard lock(lockObject);
        variablesDictionary()[key] = std::move(value);
    }

    // A missing key or an empty value reads as T's default; a value of another type throws
    // std::bad_any_cast (an invalid cast).
    template <class T>
    static T Get(const std::string& key) {
        auto& map = variablesDictionary();
        auto it = map.find(key);
        if (it == map.end() || !it->second.has_value()) return T{};
        return std::any_cast<T>(it->second);
    }

    // The live map itself, not a copy.
    static std::map<std::string, std::any>& GetAll() { return variablesDictionary(); }
    static std::map<std::string, std::any>& VariablesDictionary() { return variablesDictionary(); }

  private:
    static std::map<std::string, std::any>& variablesDictionary() {
        static std::map<std::string, std::any> map;
        return map;
    }
};

}  // namespace Tamsel
