#include "table/table_file.h"

#include <cstdint>
#include <map>

namespace {

constexpr std::size_t kWriteBuffer = 1 << 20;

struct TableFile {
    std::int64_t offset = 0;  // where pending goes in the file
    std::string pending;      // written text not yet handed to the file
    bool writeFailed = false;
};

std::map<FileNumber, TableFile>& Files() {
    static std::map<FileNumber, TableFile> files;
    return files;
}

TableFile* Find(FileNumber file) {
    auto it = Files().find(file);
    return it == Files().end() ? nullptr : &it->second;
}

bool FlushPending(FileNumber file, TableFile& state) {
    if (state.pending.empty()) {
        return true;
    }
    const bool written = platform::WriteBytes(file, state.pending);
    if (!written) {
        // Nothing more is written by this call: the file goes on where it began.
        state.writeFailed = true;
        platform::SeekTo(file, state.offset);
    } else {
        state.offset += static_cast<std::int64_t>(state.pending.size());
    }
    state.pending.clear();
    return written;
}

}  // namespace

FileNumber OpenForUpdate(const std::string& path) {
    const FileNumber file = platform::OpenForUpdate(path);
    if (file != 0) {
        Files()[file] = TableFile{};
    }
    return file;
}

FileNumber CreateBeside(const std::string& path, std::string& temporary) {
    const FileNumber file = platform::CreateFileBeside(path, temporary);
    if (file != 0) {
        Files()[file] = TableFile{};
    }
    return file;
}

void MoveToStart(FileNumber file) {
    TableFile* state = Find(file);
    if (state == nullptr) {
        return;
    }
    FlushPending(file, *state);
    *state = TableFile{};
    platform::SeekTo(file, 0);
}

void WriteText(FileNumber file, const std::string& text) {
    TableFile* state = Find(file);
    // After a failed write nothing more is written until the file is moved to
    // its start: later text would land where the failed text belonged.
    if (state == nullptr || state->writeFailed) {
        return;
    }
    state->pending += text;
    if (state->pending.size() >= kWriteBuffer) {
        FlushPending(file, *state);
    }
}

void CloseFile(FileNumber file) {
    if (TableFile* state = Find(file)) {
        FlushPending(file, *state);
        Files().erase(file);
    }
    platform::CloseFile(file);
}

bool FinishWriting(FileNumber file) {
    TableFile* state = Find(file);
    if (state == nullptr) {
        return false;
    }
    FlushPending(file, *state);
    // After a failed write the position is not where the text ends: cutting
    // there would throw away what the file still holds.
    const bool ok = !state->writeFailed && platform::EndFileHere(file);
    state->writeFailed = false;
    return ok;
}
