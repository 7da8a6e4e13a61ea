#pragma once
// The DATA part of a message as the SMTP session sends it, piece by piece, so that large
// attachments are read from their files only as the connection takes them.

#include <QByteArray>
#include <QString>
#include <functional>

namespace mail {

class MessageSource {
public:
    virtual ~MessageSource() = default;
    /// The next piece: whole lines ending with CR LF, dot-stuffed. Empty when all was given.
    /// Throws vb::VbError when a file cannot be read; the send then fails with its description.
    virtual QByteArray next() = 0;
    /// The expected size in bytes of all pieces together (for progress reports).
    virtual qint64 estimatedSize() const = 0;
    /// Receives the status texts of the pieces ("Sending Attachment, ...").
    std::function<void(const QString&)> status;
};

/// A message held whole in memory.
class FixedMessageSource : public MessageSource {
public:
    explicit FixedMessageSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QByteArray next() override { return std::exchange(bytes_, {}); }
    qint64 estimatedSize() const override { return size_; }

private:
    QByteArray bytes_;
    qint64 size_ = bytes_.size();
};

}  // namespace mail
