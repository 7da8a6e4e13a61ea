/*
 * Turns rows of a recordset into TaskRecords through a table that pairs each column name with the
 * record member it fills. The constructor resolves the names once into column positions and splits
 * the slots into those present and those absent. Each read then fetches the whole row into a
 * buffer, moves the present values into the record and resets the absent ones. Both lists must go
 * on matching the recordset's columns for as long as the reader is used.
 */
#include "scheduler/TaskRecordReader.h"

#include "runtime/dao/Fields.h"

namespace scheduler {

namespace {

using Member = vb::Variant TaskRecord::*;

// Name and member travel together, so a wrong pairing would silently fill the wrong field. The
// member pointer is typed for Variants, which the numeric ID is not, hence its null marker.
struct FieldSlot {
    const char* name;
    Member member;  // nullptr for ID, which is read as a number
};

// Every field of Tasks, in table order.
constexpr FieldSlot kSlots[TaskRecordReader::kFieldCount] = {
    {"ID", nullptr},
    {"BasedID", &TaskRecord::BasedID},
    {"PreviousID", &TaskRecord::PreviousID},
    {"Type", &TaskRecord::Type},
    {"Line", &TaskRecord::Line},
    {"Minutes", &TaskRecord::Minutes},
    {"Time", &TaskRecord::Time},
    {"Day", &TaskRecord::Day},
    {"Note", &TaskRecord::Note},
    {"Done", &TaskRecord::Done},
    {"Active", &TaskRecord::Active},
    {"Created", &TaskRecord::Created},
    {"BeforeType", &TaskRecord::BeforeType},
    {"BeforeValue", &TaskRecord::BeforeValue},
    {"SpecifiedTime", &TaskRecord::SpecifiedTime},
    {"PlannedOptions", &TaskRecord::PlannedOptions},
    {"AcionType", &TaskRecord::AcionType},
    {"TaskObjectIsFile", &TaskRecord::TaskObjectIsFile},
    {"TaskActionIsRun", &TaskRecord::TaskActionIsRun},
    {"TaskAskBeforeAction", &TaskRecord::TaskAskBeforeAction},
    {"TaskObjectPath", &TaskRecord::TaskObjectPath},
    {"EmailAskBeforeAction", &TaskRecord::EmailAskBeforeAction},
    {"EmailDefaultSettings", &TaskRecord::EmailDefaultSettings},
    {"EmailSMTPServer", &TaskRecord::EmailSMTPServer},
    {"EmailPort", &TaskRecord::EmailPort},
    {"EmailSender", &TaskRecord::EmailSender},
    {"EmailRecipient", &TaskRecord::EmailRecipient},
    {"EmailSubject", &TaskRecord::EmailSubject},
    {"EmailMessage", &TaskRecord::EmailMessage},
    {"EmailPriority", &TaskRecord::EmailPriority},
    {"EmailFormat", &TaskRecord::EmailFormat},
    {"EmailAuthentication", &TaskRecord::EmailAuthentication},
    {"EmailUserName", &TaskRecord::EmailUserName},
    {"EmailPassword", &TaskRecord::EmailPassword},
    {"SoundType", &TaskRecord::SoundType},
    {"SoundPath", &TaskRecord::SoundPath},
    {"ErrorMessage", &TaskRecord::ErrorMessage},
    {"LastTime", &TaskRecord::LastTime},
    {"Interval", &TaskRecord::Interval},
    {"StartTime", &TaskRecord::StartTime},
    {"EndTime", &TaskRecord::EndTime},
};

/// The slot names as QStrings, made once: a pass makes a reader for every task it records.
const std::array<QString, TaskRecordReader::kFieldCount>& slotNames() {
    // A function-local static is initialised on first use, once even when several threads arrive
    // together.
    static const std::array<QString, TaskRecordReader::kFieldCount> names = [] {
        std::array<QString, TaskRecordReader::kFieldCount> made;
        for (int i = 0; i < TaskRecordReader::kFieldCount; ++i) made[i] = QString::fromLatin1(kSlots[i].name);
        return made;
    }();
    return names;
}

}  // namespace

TaskRecordReader::TaskRecordReader(const dao::Recordset& tasks) : rows_(tasks) {
    const dao::Fields all = tasks.Fields();
    for (int slot = 0; slot < kFieldCount; ++slot) {
        const QString& name = slotNames()[slot];
        // The position serves later as an index into the row buffer: if Type (slot 3) sits at
        // position 0, the pair is (3, 0).
        if (all.Contains(name)) present_.emplace_back(slot, all.Item(name).OrdinalPosition());
        else absent_.push_back(slot);
    }
}

// Although const, this overwrites the shared buffer values_, so one reader must not be used by two
// threads at once.
void TaskRecordReader::readInto(TaskRecord& record) const { readInto(record, values_); }

void TaskRecordReader::readInto(TaskRecord& record, std::vector<vb::Variant>& row) const {
    rows_.ReadRow(row);
    for (const auto& [slot, column] : present_) {
        // Taken by reference because the value is moved out below; the caller must not rely on
        // this element of the row afterwards.
        vb::Variant& value = row[size_t(column)];
        if (kSlots[slot].member == nullptr)
            record.ID = value.isNull() ? 0 : value.toLong();
        else
            record.*kSlots[slot].member = std::move(value);
    }
    // A record reused from row to row would otherwise keep values it held before. Fields that are
    // Null already are skipped, which saves the assignment.
    for (const int slot : absent_) {
        if (kSlots[slot].member == nullptr)
            record.ID = 0;
        else if (vb::Variant& field = record.*kSlots[slot].member; !field.isNull())
            field = vb::Variant::Null();
    }
}

TaskRecord TaskRecordReader::read() const {
    TaskRecord record;
    readInto(record);
    return record;
}

}  // namespace scheduler
