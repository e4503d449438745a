#pragma once

// Objects a lever switches: true when the lever has opened, false when it has closed.
class IObstacleButton {
  public:
    virtual ~IObstacleButton() = default;
    virtual void ChangeType(bool value) = 0;
};
