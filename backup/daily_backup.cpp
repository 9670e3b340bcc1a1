#include "backup/daily_backup.h"

#include "localisation/language_choice.h"
#include "localisation/language_file.h"
#include "state/app_state.h"

namespace {

struct BackupCopy {
    const char* source;  // in ProgramFolder
    const char* target;  // in the day's folder
};

// The copy of ini.txt tells a later start that the day's backup is made, so
// it comes last: a backup cut short by a crash is made again at the next start.
constexpr BackupCopy kDataCopies[] = {
    {"\\data\\research.txt", "\\research.txt"},
    {"\\data\\genres1.txt", "\\genres1.txt"},
    {"\\data\\genres1_en.txt", "\\ggenres1_en.txt"},
    {"\\data\\ini.txt", "\\ini.txt"},
};

// Copies source over target. A source that does not exist is nothing to copy;
// any other failure adds the source to failed.
void CopyIntoBackup(const std::string& source, const std::string& target, std::string& failed) {
    if (platform::PathExists(source) && !platform::CopyFileOver(source, target)) {
        failed.append(failed.empty() ? "" : "\r\n").append(FailureDetail(source));
    }
}

}  // namespace

std::string DayStamp(platform::Date date) {
    return std::to_string(date.year) + "\xC4\xEA" + std::to_string(date.month) + "\xD4\xC2" +
           std::to_string(date.day) + "\xC8\xD5";
}

std::string DayStamp() {
    return DayStamp(platform::LocalDate());
}

std::string DayBackupFolder(const std::string& stamp) {
    std::string folder = "\\toolsbak\\";
    std::string earlier = folder;
    folder.append(stamp);
    earlier.append(platform::EarlierSystemName(stamp));
    if (earlier != folder && !platform::PathExists(InProgramFolder(folder)) &&
        platform::PathExists(InProgramFolder(earlier))) {
        return earlier;
    }
    return folder;
}

std::string DailyCopyName(const std::string& relative) {
    for (const BackupCopy& copy : kDataCopies) {
        if (relative == copy.source) {
            return copy.target;
        }
    }
    // The trainings of one language: "\data\" n "\trainings.txt".
    const std::string data = "\\data\\";
    const std::string trainings = "\\trainings.txt";
    if (relative.starts_with(data) && relative.ends_with(trainings) &&
        relative.size() > data.size() + trainings.size()) {
        return relative.substr(data.size() - 1);
    }
    return {};
}

void MakeDailyBackup() {
    // One stamp for the whole backup, so that a backup across midnight stays in one folder.
    const std::string stamp = DayStamp();
    // The day's backup made by an earlier version counts under either name.
    for (const std::string& name : {stamp, platform::EarlierSystemName(stamp)}) {
        if (platform::PathExists(InProgramFolder("\\toolsbak\\" + name + "\\ini.txt"))) {
            return;
        }
    }
    // Relative to the current folder, which is the program folder.
    const std::string dayFolder = DayBackupFolder(stamp).substr(1);
    platform::MakeFolder("toolsbak\\");
    platform::MakeFolder("Brask Plus\\");
    platform::MakeFolder(dayFolder);

    std::string failed;
    const std::string n =
        std::to_string(LanguageOfSystemCode(SystemLanguageCode())->trainingsFolder);
    platform::MakeFolder(dayFolder + "\\" + n);
    CopyIntoBackup(InProgramFolder("\\data\\" + n + "\\trainings.txt"),
                   dayFolder + "\\" + n + "\\trainings.txt", failed);
    for (const BackupCopy& copy : kDataCopies) {
        CopyIntoBackup(InProgramFolder(copy.source), dayFolder + copy.target, failed);
    }

    if (failed.empty()) {
        ShowLanguageMessage(messages::kBackupMade);
    } else {
        ShowLanguageMessage(messages::kBackupIncomplete, failed);
    }
}
