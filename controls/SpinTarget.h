#pragma once

// What a spin button steps: the edit it belongs to.
class SpinTarget {
public:
    virtual ~SpinTarget() = default;
    virtual void Up() = 0;
    virtual void Down() = 0;
};
