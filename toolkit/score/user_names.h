#pragma once
#include <string>
#include <vector>

namespace Tamsel {

// A built-in table of rival nicknames, drawn at random without repetition.
struct UserNames {
    // 425 entries: 422 names, three of them ("Cannon", "Ranger", "Skull Crusher") twice.
    static std::vector<std::string> names;
    // The names not yet handed out since the last refill.
    static inline std::vector<std::string> nameList;

    // A name not handed out since the last refill. An empty list is refilled with the whole
    // table in its fixed-seed shuffled order (shuffling the table itself, so each refill
    // continues the permutation); the draw is by engine random.
    static std::string GetRandomName();
};

}  // namespace Tamsel
