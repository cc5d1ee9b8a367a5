/*
 * Keeps the object table and the stack of drawing settings. The table fills its lowest free slot
 * before it grows, so removing an object never shifts the others; the stack copies the whole
 * current state on save and brings it back on restore.
 */
#include "pictures/metafile/wmf_state.h"

bool WmfObjectTable::add(WmfObject object) {
    if (!freeSlots.empty()) {
        const std::size_t index = *freeSlots.begin();
        freeSlots.erase(freeSlots.begin());
        entries[index] = std::move(object);
        return true;
    }
    if (entries.size() >= maxSlots) {
        return false;
    }
    entries.emplace_back(std::move(object));
    return true;
}

const WmfObject* WmfObjectTable::find(std::size_t index) const {
    if (index >= entries.size() || !entries[index]) {
        return nullptr;
    }
    return &*entries[index];
}

void WmfObjectTable::remove(std::size_t index) {
    if (index >= entries.size() || !entries[index]) {
        return;
    }
    entries[index].reset();
    freeSlots.insert(index);
}

bool WmfDcStack::save() {
    if (saved.size() >= maxDepth) {
        return false;
    }
    saved.push_back(current);
    return true;
}

std::optional<std::size_t> WmfDcStack::restore(int level) {
    const auto depthNow = static_cast<long long>(saved.size());
    // With three saves, -1 and 3 both give index 2, and -3 and 1 both give index 0. The restored
    // save and those above it are then dropped.
    const long long target = level < 0 ? depthNow + level : static_cast<long long>(level) - 1;
    if (level == 0 || target < 0 || target >= depthNow) {
        return std::nullopt;
    }
    current = saved[static_cast<std::size_t>(target)];
    saved.resize(static_cast<std::size_t>(target));
    return saved.size();
}
