/*
 * Holds the table layout as data and uses it both to build tables and to recognise them. Short
 * field lists are joined into full tables on the first call of tables(); createTable turns one
 * such table into a definition in the database, while hasTaskDatabaseLayout compares an existing
 * database with the same list. The groups that older files may lack are separate lists, so the
 * layout test can excuse exactly those names. A field added here therefore affects both new files
 * and the acceptance of existing ones.
 */
#include "storage/TaskSchema.h"

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/TableDef.h"
#include "runtime/dao/TableDefs.h"
#include "runtime/dao/Fields.h"

namespace storage::schema {

namespace {

using dao::dbBoolean;
using dao::dbDate;
using dao::dbInteger;
using dao::dbLong;
using dao::dbMemo;
using dao::dbText;

// These fields are in no optional group, so a task table that lacks one of them fails the layout
// test.
const FieldList kLeadTimeFields = {
    {"BeforeType", dbInteger},
    {"BeforeValue", dbInteger},
    {"SpecifiedTime", dbDate},
    {"PlannedOptions", dbInteger},
};

const FieldList kActionFields = {
    {"AcionType", dbInteger},
    {"TaskObjectIsFile", dbBoolean},
    {"TaskActionIsRun", dbBoolean},
    {"TaskAskBeforeAction", dbBoolean},
    {"TaskObjectPath", dbText},
    {"EmailAskBeforeAction", dbBoolean},
    {"EmailDefaultSettings", dbBoolean},
    {"EmailSMTPServer", dbText},
    {"EmailPort", dbLong},
    {"EmailSender", dbText},
    {"EmailRecipient", dbText},
    {"EmailSubject", dbText},
    {"EmailMessage", dbMemo},
    {"EmailPriority", dbInteger},
    {"EmailFormat", dbInteger},
    {"EmailAuthentication", dbBoolean},
    {"EmailUserName", dbText},
    {"EmailPassword", dbText},
    {"SoundType", dbInteger},
    {"SoundPath", dbText},
    {"ErrorMessage", dbText},
};

const FieldList kLastTimeFields = {{"LastTime", dbDate}};

const FieldList kIntervalFields = {
    {"Interval", dbInteger},
    {"StartTime", dbDate},
    {"EndTime", dbDate},
};

// Used for both TasksLog and TasksShow: a row there has a counter ID of its own and a separate
// TaskID, where kTaskHead has only the ID.
const FieldList kOccurrenceHead = {
    {"ID", dbLong},          {"TaskID", dbLong},     {"BasedID", dbLong},
    {"PreviousID", dbLong},  {"Type", dbInteger},    {"Line", dbText},
    {"Minutes", dbInteger},  {"Time", dbDate},       {"Day", dbInteger},
    {"Note", dbMemo},        {"Missed", dbBoolean},  {"EventTime", dbDate},
    {"ExecutedTime", dbDate}, {"PlannedTime", dbDate},
};

const FieldList kTaskHead = {
    {"ID", dbLong},        {"BasedID", dbLong},    {"PreviousID", dbLong},
    {"Type", dbInteger},   {"Line", dbText},       {"Minutes", dbInteger},
    {"Time", dbDate},      {"Day", dbInteger},     {"Note", dbMemo},
    {"Done", dbBoolean},   {"Active", dbBoolean},  {"Created", dbDate},
};

FieldList joined(const FieldList& head, const FieldList& tail) {
    // Works on a copy, since the head passed in may be one of the shared constant lists.
    FieldList all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

bool isNamed(const FieldSpec& field, const char* name) {
    // Compares the characters, not the pointers, and the whole name with its case: "ID" does not
    // match "TaskID".
    return QLatin1String(field.name) == QLatin1String(name);
}

bool inGroup(const FieldList& group, const FieldSpec& field) {
    for (const FieldSpec& member : group)
        if (isNamed(member, field.name)) return true;
    return false;
}

/// A field that every layout has: older files may lack only the three groups.
bool inEveryLayout(const FieldSpec& field) {
    // Judged by name alone, whatever the table: StartTime is in the interval group and may be
    // missing, BeforeValue is in no group and may not.
    return !inGroup(kActionFields, field) && !inGroup(kLastTimeFields, field) && !inGroup(kIntervalFields, field);
}

}  // namespace

const FieldList& actionFields() { return kActionFields; }
const FieldList& lastTimeFields() { return kLastTimeFields; }
const FieldList& intervalFields() { return kIntervalFields; }

FieldList commonTail() {
    return joined(joined(joined(kLeadTimeFields, kActionFields), kLastTimeFields), kIntervalFields);
}

const std::vector<TableSpec>& tables() {
    // Built on first use and kept until the program ends, so a reference handed out stays valid.
    static const std::vector<TableSpec> all = {
        {"Options", {{"FirstDayOfWeek", dbLong}}},
        {"WorkTime", {{"LastTime", dbDate}}},
        {"TasksLog", joined(kOccurrenceHead, commonTail())},
        {"TasksShow", joined(kOccurrenceHead, commonTail())},
        {"Tasks", joined(kTaskHead, commonTail())},
        {"AccessMode", {{"FullPW", dbText}, {"ReadOnlyPW", dbText}, {"DefaultIsFull", dbBoolean}}},
    };
    return all;
}

const std::vector<QString>& taskTablesInUpgradeOrder() {
    static const std::vector<QString> names = {QStringLiteral("TasksLog"),
                                               QStringLiteral("TasksShow"),
                                               QStringLiteral("Tasks")};
    return names;
}

bool hasTaskDatabaseLayout(const dao::Database& database) {
    const dao::TableDefs definitions = database.TableDefs();
    for (const TableSpec& table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        if (!definitions.Contains(name)) return false;
        const dao::Fields fields = definitions[name].Fields();
        for (const FieldSpec& field : table.fields)
            if (inEveryLayout(field) && !fields.Contains(QString::fromLatin1(field.name))) return false;
    }
    return true;
}

void createTable(const dao::Database& database, const TableSpec& table) {
    dao::TableDef definition = database.CreateTableDef(QString::fromLatin1(table.name));
    for (const FieldSpec& column : table.fields) {
        // Only Text columns get a length; Memo, number, date and Boolean columns pass 0.
        const qint32 size = column.type == dbText ? dao::kMaxTextSize : 0;
        dao::Field field = definition.CreateField(QString::fromLatin1(column.name), column.type, size);
        // Settings go by column name, so each table with an ID column gets a counter of its own.
        if (isNamed(column, "ID")) field.setAttributes(dao::dbAutoIncrField);
        if (isNamed(column, "Active") || isNamed(column, "DefaultIsFull"))
            field.setDefaultValue(QStringLiteral("True"));
        if (isNamed(column, "Created")) field.setDefaultValue(QStringLiteral("Now()"));
        // The field joins the definition with its attribute and default already set, and the
        // definition joins the database only once it has every field.
        definition.Fields().Append(field);
    }
    database.TableDefs().Append(definition);
    database.TableDefs().Refresh();
}

}  // namespace storage::schema
