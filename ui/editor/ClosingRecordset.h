#pragma once
// A recordset that is closed when its scope ends, also when an error leaves the scope.

#include "runtime/dao/Recordset.h"

#include <utility>

namespace editor {

class ClosingRecordset {
public:
    explicit ClosingRecordset(dao::Recordset rs) : rs_(std::move(rs)) {}
    ~ClosingRecordset() {
        try {
            rs_.Close();
        } catch (...) {  // NOLINT(bugprone-empty-catch): closing never hides the first error
        }
    }
    ClosingRecordset(const ClosingRecordset&) = delete;
    ClosingRecordset& operator=(const ClosingRecordset&) = delete;

    dao::Recordset& get() { return rs_; }
    const dao::Recordset& get() const { return rs_; }
    vb::Variant operator[](const char* field) const { return rs_.Value(field); }

private:
    dao::Recordset rs_;
};

}  // namespace editor
