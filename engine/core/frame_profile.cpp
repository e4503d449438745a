#include "engine/core/frame_profile.h"

namespace engine {

std::string_view profileSectionName(ProfileSection s) {
    switch (s) {
        case ProfileSection::Input:
            return "Input";
        case ProfileSection::PhysicsStepBegin:
            return "PhysicsStepBegin";
        case ProfileSection::Motors:
            return "Motors";
        case ProfileSection::PhysicsWorld:
            return "PhysicsWorld";
        case ProfileSection::PhysicsEvents:
            return "PhysicsEvents";
        case ProfileSection::AfterPhysicsStep:
            return "AfterPhysicsStep";
        case ProfileSection::Routines:
            return "Routines";
        case ProfileSection::Tweens:
            return "Tweens";
        case ProfileSection::Animation:
            return "Animation";
        case ProfileSection::Draw:
            return "Draw";
        case ProfileSection::EndOfFrame:
            return "EndOfFrame";
        case ProfileSection::PhysicsStepHooks:
            return "PhysicsStepHooks";
        case ProfileSection::FrameHooks:
            return "FrameHooks";
        case ProfileSection::AfterUpdateHooks:
            return "AfterUpdateHooks";
        case ProfileSection::Navigation:
            return "Navigation";
        case ProfileSection::Puppet:
            return "Puppet";
        case ProfileSection::Other:
            return "Other";
        case ProfileSection::Count:
            break;
    }
    return "?";
}

void FrameProfile::reset() {
    spent_.fill(Clock::duration::zero());
    frames_ = 0;
    mark_ = Clock::now();
}

double FrameProfile::seconds(ProfileSection s) const {
    if (s == ProfileSection::Count) return 0;
    return std::chrono::duration<double>(spent_[static_cast<size_t>(s)]).count();
}

double FrameProfile::totalSeconds() const {
    Clock::duration sum{};
    for (const auto& d : spent_) sum += d;
    return std::chrono::duration<double>(sum).count();
}

void FrameProfile::charge(Clock::time_point now) {
    if (open_ != ProfileSection::Count) spent_[static_cast<size_t>(open_)] += now - mark_;
    mark_ = now;
}

ProfileSection FrameProfile::enter(ProfileSection s) {
    charge(Clock::now());
    ProfileSection was = open_;
    open_ = s;
    return was;
}

void FrameProfile::leave(ProfileSection resumed) {
    charge(Clock::now());
    open_ = resumed;
}

}  // namespace engine
