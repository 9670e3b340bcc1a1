/*
 * Copies the edited game files into the publish folder under the program folder, then opens that
 * folder in the file browser. The current language section picks its own trainings file and rating
 * file, while ini.txt and research.txt are copied whatever the language. PublishEdits makes the
 * target folders first and gathers a detail line for each target that could not be written. It
 * then shows one message, either success or all the failures.
 */
#include "backup/publish.h"

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "state/app_state.h"

namespace {

// Both paths are relative to the program folder and go through InProgramFolder.
struct PublishCopy {
    const char* source;  // in ProgramFolder
    const char* target;  // in ProgramFolder
};

// What each language publishes beside the files every language publishes.
struct LanguagePublish {
    // Compared for exact equality with State().languageSection.
    const char* section;
    // Made just before the trainings file is copied into it.
    const char* trainingsFolder;
    PublishCopy trainings;
    PublishCopy rating;
};

// Both Chinese sections publish genres1.txt under the same target, while English publishes
// genres1_en.txt as ggenres1_en.txt, the same name the daily backup gives it.
constexpr LanguagePublish kLanguagePublishes[] = {
    {"Chinese Traditional",
     "\\Brask Plus\\data\\3",
     {"\\data\\3\\trainings.txt", "\\Brask Plus\\data\\3\\trainings.txt"},
     {"\\data\\genres1.txt", "\\Brask Plus\\genres1.txt"}},
    {"Chinese Simplified",
     "\\Brask Plus\\data\\4",
     {"\\data\\4\\trainings.txt", "\\Brask Plus\\data\\4\\trainings.txt"},
     {"\\data\\genres1.txt", "\\Brask Plus\\genres1.txt"}},
    {"English",
     "\\Brask Plus\\data\\1",
     {"\\data\\1\\trainings.txt", "\\Brask Plus\\data\\1\\trainings.txt"},
     {"\\data\\genres1_en.txt", "\\Brask Plus\\ggenres1_en.txt"}},
};

constexpr PublishCopy kEveryLanguage[] = {
    {"\\data\\ini.txt", "\\Brask Plus\\ini.txt"},
    {"\\data\\research.txt", "\\Brask Plus\\research.txt"},
};

// A source that does not exist is nothing to publish; any other failure adds
// the target to failed.
void Publish(const PublishCopy& copy, std::string& failed) {
    const std::string source = InProgramFolder(copy.source);
    const std::string target = InProgramFolder(copy.target);
    if (platform::PathExists(source) && !platform::CopyFileOver(source, target)) {
        failed.append(failed.empty() ? "" : "\r\n").append(FailureDetail(target));
    }
}

}  // namespace

void PublishEdits() {
    // The parent folder is made before its data subfolder, one level per call.
    platform::MakeFolder(InProgramFolder("\\Brask Plus"));
    platform::MakeFolder(InProgramFolder("\\Brask Plus\\data"));
    std::string failed;
    for (const LanguagePublish& language : kLanguagePublishes) {
        // Only the first matching section publishes; a section missing from the table publishes no
        // trainings or rating file.
        if (State().languageSection == language.section) {
            platform::MakeFolder(InProgramFolder(language.trainingsFolder));
            Publish(language.trainings, failed);
            Publish(language.rating, failed);
            break;
        }
    }
    for (const PublishCopy& copy : kEveryLanguage) {
        Publish(copy, failed);
    }
    if (failed.empty()) {
        ShowLanguageMessage(messages::kPublished);
    } else {
        ShowLanguageMessage(messages::kPublishIncomplete, failed);
    }
    // The folder is opened whether or not any copy failed.
    platform::StartFileBrowser(InProgramFolder("\\Brask Plus\\"));
}
