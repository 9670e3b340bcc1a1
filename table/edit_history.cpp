#include "table/edit_history.h"

#include <algorithm>

namespace table {

bool EditStep::ChangesRows() const {
    return rows.count > 0 || std::any_of(parts.begin(), parts.end(),
                                         [](const EditStep& part) { return part.ChangesRows(); });
}

void EditHistory::Add(EditStep step) {
    // Undone past the save, the steps back to it go: if one of them changed
    // rows, no later undo or redo brings the file's rows back; if none did,
    // the rows are as in the file here too.
    if (undo_.size() < savedStep_) {
        savedRowsOutOfReach_ = RowsDifferFromFile();
        savedStep_ = undo_.size();
    }
    undo_.push_back(std::move(step));
    redo_.clear();
}

EditStep* EditHistory::Undo() {
    if (undo_.empty()) {
        return nullptr;
    }
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return &redo_.back();
}

EditStep* EditHistory::Redo() {
    if (redo_.empty()) {
        return nullptr;
    }
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return &undo_.back();
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    savedStep_ = 0;
    savedRowsOutOfReach_ = false;
}

void EditHistory::MarkSaved() {
    savedStep_ = undo_.size();
    savedRowsOutOfReach_ = false;
}

bool EditHistory::RowsDifferFromFile() const {
    if (savedRowsOutOfReach_) {
        return true;
    }
    // The steps between the save and now: done since, or undone since and
    // lying at the end of the redo list.
    const auto changesRows = [](const EditStep& step) { return step.ChangesRows(); };
    if (undo_.size() >= savedStep_) {
        return std::any_of(undo_.begin() + static_cast<std::ptrdiff_t>(savedStep_), undo_.end(),
                           changesRows);
    }
    const std::size_t undone = savedStep_ - undo_.size();
    return std::any_of(redo_.end() - static_cast<std::ptrdiff_t>(undone), redo_.end(), changesRows);
}

}  // namespace table
