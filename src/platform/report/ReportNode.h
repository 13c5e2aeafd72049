#pragma once

#include "platform/report/DesignVocabulary.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::report {

// One element of a design: its element name, its attributes in file order and its children.
// Typed classes (pages, bands, objects) read and write their properties through the
// attributes, so whatever a design holds that we do not know is kept and written back as it was.
class ReportNode {
public:
    using Attributes = QList<QPair<QString, QString>>;

    explicit ReportNode(QString elementName);
    virtual ~ReportNode();
    ReportNode(const ReportNode&) = delete;
    ReportNode& operator=(const ReportNode&) = delete;

    const QString& elementName() const { return m_elementName; }
    NodeKind kind() const { return m_kind; }

    QString name() const { return attribute(QStringLiteral("Name")); }
    void setName(const QString& name) { setAttribute(QStringLiteral("Name"), name); }

    // Attributes; names compare without case, a new one is appended at the end.
    const Attributes& attributes() const { return m_attributes; }
    void setAttributes(const Attributes& attributes) { m_attributes = attributes; }
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name, const QString& fallback = QString()) const;
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    double number(const QString& name, double fallback = 0) const;
    void setNumber(const QString& name, double value);
    qint64 integer(const QString& name, qint64 fallback = 0) const;
    bool flag(const QString& name, bool fallback = false) const;
    void setFlag(const QString& name, bool value);

    // Character data of the element, when it holds any.
    const QString& characterData() const { return m_text; }
    void setCharacterData(const QString& text) { m_text = text; }

    // Position and size in report pixels (96 per inch), relative to the parent.
    double left() const { return number(QStringLiteral("Left")); }
    double top() const { return number(QStringLiteral("Top")); }
    double width() const { return number(QStringLiteral("Width")); }
    double height() const { return number(QStringLiteral("Height")); }
    QRectF rect() const { return QRectF(left(), top(), width(), height()); }
    void setLeft(double v) { setNumber(QStringLiteral("Left"), v); }
    void setTop(double v) { setNumber(QStringLiteral("Top"), v); }
    void setWidth(double v) { setNumber(QStringLiteral("Width"), v); }
    void setHeight(double v) { setNumber(QStringLiteral("Height"), v); }
    void setRect(const QRectF& r);
    bool isVisible() const { return flag(QStringLiteral("Visible"), true); }
    void setVisible(bool visible) { setFlag(QStringLiteral("Visible"), visible); }

    // The tree.
    ReportNode* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<ReportNode>>& children() const { return m_children; }
    ReportNode* addChild(std::unique_ptr<ReportNode> child, int index = -1);
    std::unique_ptr<ReportNode> takeChild(ReportNode* child);
    // Depth-first, this node first; stops when the visitor returns false.
    bool visit(const std::function<bool(ReportNode&)>& visitor);
    ReportNode* findByName(const QString& name); // without case, this node and below

    // Numbers as designs write them: a point, no exponent, no trailing zeros.
    static QString numberText(double value);
    static double parseNumber(const QString& text, double fallback);

private:
    QString m_elementName;
    NodeKind m_kind;
    Attributes m_attributes;
    QString m_text;
    ReportNode* m_parent = nullptr;
    std::vector<std::unique_ptr<ReportNode>> m_children;
};

// Creates the typed node for an element name (a plain node when the name is unknown).
std::unique_ptr<ReportNode> createNode(const QString& elementName);

} // namespace velmora::report
