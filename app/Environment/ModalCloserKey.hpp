#pragma once

// The environment value "modalCloser": a close signal for presented screens; only its changes count.
struct ModalCloserKey {
    using Value = bool;
    static constexpr Value defaultValue = false;
};
