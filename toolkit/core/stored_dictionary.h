#pragma once
#include <map>
#include <vector>

namespace Tamsel {

// A dictionary stored with a scene or asset as two parallel lists.
template <class K, class V>
class StoredDictionary : public std::map<K, V> {
  public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [k, v] : *this) {
            keyData.push_back(k);
            valueData.push_back(v);
        }
    }
    // The shorter list bounds the pairs; a repeated key keeps the last value.
    void OnAfterDeserialize() {
        this->clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) {
            (*this)[keyData[i]] = valueData[i];
        }
    }
};

}  // namespace Tamsel
