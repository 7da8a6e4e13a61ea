// The due list's and the history's entries hold their rows' previews: the search bar matches
// them and a tooltip shows them without reading the file, the default sound's row as that sound
// is named now; once the held texts passed their bound, every text is read from the file. The
// times an entry keeps in its compact form read back whole after the sort.

#include "ui/main/OccurrenceEntries.h"
#include "ui/main/OccurrenceRows.h"
#include "ui/main/ListRow.h"

#include "core/PreferenceState.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using mainwindow::OccurrenceEntries;
using mainwindow::OccurrenceEntry;
using mainwindow::StoredPreview;
using scheduler::OccurrenceKey;

/// How often the file was read, by what.
struct Reads {
    int previews = 0, toolTips = 0, sweeps = 0;
};

/// The previews as the file holds them, counting each read.
class FileRows final : public mainwindow::OccurrencePreviews {
public:
    FileRows(std::map<qint32, QString> texts, Reads& reads) : texts_(std::move(texts)), reads_(reads) {}
    QString previewOf(qint32 rowId) const override {
        ++reads_.previews;
        return textOf(rowId);
    }
    QString toolTipOf(qint32 rowId) const override {
        ++reads_.toolTips;
        return textOf(rowId);
    }
    std::vector<qint32> rowsMatching(const QString& text) const override {
        ++reads_.sweeps;
        std::vector<qint32> ids;
        for (const auto& [id, preview] : texts_)
            if (mainwindow::MatchesSearchText(preview, text)) ids.push_back(id);
        return ids;
    }

private:
    QString textOf(qint32 rowId) const { return texts_.count(rowId) != 0 ? texts_.at(rowId) : QString(); }
    const std::map<qint32, QString> texts_;
    Reads& reads_;
};

const QString kDefaultSoundName = QStringLiteral("/opt/quillaby/Sounds/sound_01.mp3");

OccurrenceEntry rowEntry(qint32 id, vb::VbDate executed) {
    OccurrenceEntry entry;
    entry.key = OccurrenceKey::row(id);
    entry.type = 5;
    entry.eventTime = entry.executedTime = entry.plannedTime = executed;
    return entry;
}

vb::VbDate day(int year, int month, int dayOfMonth) { return vb::DateTimeSerial(year, month, dayOfMonth, 9, 30, 15); }

class Entries : public ::testing::Test {
protected:
    Entries() { gDefaultSound = kDefaultSoundName; }
    ~Entries() override { gDefaultSound = QString(); }

    /// Fills `entries` (the history's, or the due list's) with a row of each kind, written in
    /// the reverse order of their times; the file holds what each row's preview is.
    void fill(OccurrenceEntries& entries, bool log) {
        const auto add = [&](qint32 id, const auto& preview) { entries.add(rowEntry(id, day(2030 - id, 1, 1)), preview); };
        add(1, StoredPreview{"Call Anna"});
        add(2, StoredPreview{"Rent\r\nDue on Friday"});
        add(3, StoredPreview{{}, true});  // the default sound
        add(4, StoredPreview{});  // the empty preview
        add(5, QStringLiteral("Grüße aus Köln"));  // a row read whole
        OccurrenceEntry owed = rowEntry(0, day(2000, 1, 1));
        owed.key = OccurrenceKey::owed(77);
        entries.add(owed, QStringLiteral("Owed to Anna"));
        if (!log) {
            OccurrenceEntry carriedOut = rowEntry(7, day(2001, 1, 1));
            carriedOut.neverShown = true;
            entries.add(carriedOut, StoredPreview{"Run for Anna"});
        }
        entries.sortByExecutedTime();
    }
    /// The IDs of the entries that match `text`, in entry order (an owed one by its fact).
    static std::vector<qint64> matchingIds(const OccurrenceEntries& entries, const QString& text) {
        std::vector<qint64> ids;
        const std::vector<bool>& matches = entries.matching(text);
        for (int entry = 0; entry < entries.count(); ++entry)
            if (matches[size_t(entry)]) ids.push_back(entries.keyAt(entry).id);
        return ids;
    }

    Reads reads;
    const std::map<qint32, QString> file{{1, QStringLiteral("Call Anna")},
                                         {2, QStringLiteral("Rent\r\nDue on Friday")},
                                         {3, kDefaultSoundName},
                                         {5, QStringLiteral("Grüße aus Köln")}};
};

TEST_F(Entries, TheRowsPreviewsAreHeldAndSearchedWithoutReadingTheFile) {
    for (const bool log : {true, false}) {
        Reads reads;
        OccurrenceEntries entries(std::make_unique<FileRows>(file, reads));
        fill(entries, log);
        // In the order of their times: the owed one (2000), then 5, 4, ..., 1.
        EXPECT_EQ(matchingIds(entries, QStringLiteral("anna")), (std::vector<qint64>{77, 1}));
        EXPECT_EQ(matchingIds(entries, QStringLiteral("FRIDAY")), (std::vector<qint64>{2}));
        EXPECT_EQ(matchingIds(entries, QStringLiteral("köln")), (std::vector<qint64>{5}));
        EXPECT_EQ(matchingIds(entries, QString()), (std::vector<qint64>{77, 5, 3, 2, 1})) << "all but the empty";
        for (int entry = 0; entry < entries.count(); ++entry) {
            const qint64 id = entries.keyAt(entry).id;
            const QString expected = id == 77 ? QStringLiteral("Owed to Anna") : file.count(qint32(id)) ? file.at(qint32(id)) : QString();
            EXPECT_EQ(entries.toolTipOf(entry), expected) << id;
        }
        EXPECT_EQ(reads.previews + reads.toolTips + reads.sweeps, 0);
        // The default sound's row has the name of the sound that is the default now.
        gDefaultSound = QStringLiteral("/home/anna/chime.wav");
        EXPECT_EQ(matchingIds(entries, QStringLiteral("chime")), (std::vector<qint64>{3}));
        EXPECT_EQ(entries.previewOf(*entries.find(OccurrenceKey::row(3))), gDefaultSound);
        gDefaultSound = kDefaultSoundName;
        EXPECT_EQ(reads.previews + reads.toolTips + reads.sweeps, 0);
    }
}

TEST_F(Entries, PastTheirBoundTheTextsAreReadFromTheFileAndTheOwedOnesStay) {
    Reads reads;
    // Room for the first text alone.
    OccurrenceEntries entries(std::make_unique<FileRows>(file, reads), 16);
    fill(entries, true);
    EXPECT_EQ(matchingIds(entries, QStringLiteral("anna")), (std::vector<qint64>{77, 1}));
    EXPECT_EQ(matchingIds(entries, QStringLiteral("anna")), (std::vector<qint64>{77, 1}));
    EXPECT_EQ(reads.sweeps, 1) << "a text looked for again is not read again";
    EXPECT_EQ(entries.toolTipOf(*entries.find(OccurrenceKey::row(2))), QStringLiteral("Rent\r\nDue on Friday"));
    EXPECT_EQ(reads.toolTips, 1);
    // Emptied, the entries hold their texts again.
    entries.removeAll();
    entries.add(rowEntry(1, day(2020, 1, 1)), StoredPreview{"Call Anna"});
    EXPECT_EQ(matchingIds(entries, QStringLiteral("anna")), (std::vector<qint64>{1}));
    EXPECT_EQ(reads.sweeps, 1);
}

TEST_F(Entries, TheTimesOfAnEntryReadBackWholeAfterTheSort) {
    OccurrenceEntries entries(nullptr);
    // The first and the last second the dates can hold, and a day before the zero date.
    const vb::VbDate times[] = {vb::DateTimeSerial(9999, 12, 31, 23, 59, 59), vb::DateTimeSerial(100, 1, 1, 0, 0, 0),
                                vb::DateTimeSerial(1899, 12, 29, 6, 0, 0), vb::DateTimeSerial(2025, 3, 30, 2, 30, 0)};
    qint32 id = 0;
    for (const vb::VbDate event : times)
        for (const vb::VbDate planned : times) {
            OccurrenceEntry entry = rowEntry(++id, day(2025, 1, 1));
            entry.eventTime = event;
            entry.plannedTime = planned;
            entries.add(entry, StoredPreview{});
        }
    entries.sortByExecutedTime();
    namespace item = mainwindow::occurrenceitem;
    for (int entry = 0; entry < entries.count(); ++entry) {
        const qint32 n = qint32(entries.keyAt(entry).id) - 1;
        EXPECT_EQ(entries.sortKeyOf(entry, item::kEventTime).number, double(times[n / 4].serialSeconds())) << n;
        EXPECT_EQ(entries.sortKeyOf(entry, item::kPlannedTime).number, double(times[n % 4].serialSeconds())) << n;
    }
}

}  // namespace
