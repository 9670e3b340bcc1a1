#include "backup/backup_days.h"

#include <algorithm>
#include <tuple>

#include "backup/daily_backup.h"
#include "state/app_state.h"

namespace {

// The numbers of a folder name in order: a day's name holds its year, month
// and day, whatever its other characters became.
std::vector<int> NumbersIn(const std::string& name) {
    std::vector<int> numbers;
    bool inNumber = false;
    for (const char c : name) {
        if (c >= '0' && c <= '9') {
            if (!inNumber) {
                numbers.push_back(0);
            }
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
            inNumber = true;
        } else {
            inNumber = false;
        }
    }
    return numbers;
}

// The day a folder name stands for, when it is a day's name in either form.
bool DayOfName(const std::string& name, platform::Date& date) {
    const std::vector<int> numbers = NumbersIn(name);
    if (numbers.size() != 3) {
        return false;
    }
    date = {numbers[0], numbers[1], numbers[2]};
    const std::string stamp = DayStamp(date);
    return name == stamp || name == platform::EarlierSystemName(stamp);
}

}  // namespace

std::vector<BackupDay> BackupDaysHolding(const std::string& relative) {
    std::vector<BackupDay> days;
    for (const std::string& name : platform::FolderNamesIn(InProgramFolder("\\toolsbak"))) {
        platform::Date date{};
        const std::string folder = "\\toolsbak\\" + name;
        if (DayOfName(name, date) && platform::PathExists(InProgramFolder(folder + relative))) {
            days.push_back({date, folder});
        }
    }
    std::sort(days.begin(), days.end(), [](const BackupDay& a, const BackupDay& b) {
        return std::tie(a.date.year, a.date.month, a.date.day) >
               std::tie(b.date.year, b.date.month, b.date.day);
    });
    return days;
}
