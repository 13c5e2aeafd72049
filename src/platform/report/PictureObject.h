#pragma once

#include "platform/report/ReportNode.h"

#include <QByteArray>

namespace velmora::report {

// A picture: the image file's bytes kept in the design ("Picture.Data", hexadecimal), or a
// file named by "FileLink" (relative: beside the program) and loaded when the report is prepared.
class PictureObject : public ReportNode {
public:
    using ReportNode::ReportNode;

    QByteArray imageData() const;
    void setImageData(const QByteArray& data);
    // Reads the file into the design; false (and the design unchanged) when it cannot be read
    // or is refused (see PictureFile), with the reason in *why when given.
    bool loadFile(const QString& path, QString* why = nullptr);
    QString fileLink() const { return attribute(QStringLiteral("FileLink")); }
    void setFileLink(const QString& path) { setAttribute(QStringLiteral("FileLink"), path); }
    bool autoSize() const { return flag(QStringLiteral("AutoSize")); }
    void setAutoSize(bool on) { setFlag(QStringLiteral("AutoSize"), on); }
    bool keepAspectRatio() const { return flag(QStringLiteral("KeepAspectRatio"), true); }
    bool stretched() const { return flag(QStringLiteral("Stretched"), true); }
};

} // namespace velmora::report
