#pragma once

#include <QString>

#include <stdexcept>

// Raised by the engine for anything that stops one image: an unreadable or
// hostile file, an output that cannot be written. The run logs it as an error
// for that image and goes on.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
