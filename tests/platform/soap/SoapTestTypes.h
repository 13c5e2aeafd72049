/*
 * Supplies the SOAP tests with classes that keep their members in numbered slots of Remotable,
 * described by a static ClassInfo that also holds a factory for new instances. The typed accessors
 * are thin wrappers that pass a slot number to the base class. Descriptors name member types by
 * function address, so each is built on first use, whatever the order.
 */
#pragma once

// Two small remotable classes written by hand against the run time's descriptors:
// Line { code: string IS_OPTN; amount: TXSDecimal IS_OPTN }
// Order { number: Integer; head: Line; lines: array of Line IS_UNBD; tags: array of string }
// Line records its code when it is freed, so tests see the order of destruction.
#include "platform/soap/Remotable.h"
#include "platform/soap/TXSDecimal.h"

#include <QStringList>

namespace velmora::soap::test {

// One list serves the whole process, so codes from earlier tests stay in it until somebody clears
// it.
inline QStringList& freedLines()
{
    static QStringList list;
    return list;
}

class Line : public Remotable {
public:
    Line() : Remotable(staticClassInfo()) {}
    explicit Line(const QString& code) : Line() { setCode(code); }
    // This body runs before the Remotable part is destroyed, so slot 0 can still be read.
    ~Line() override { freedLines() << code(); }

    QString code() const { return value(0).toString(); }
    void setCode(const QString& v) { setValue(0, v); }
    TXSDecimal* amount() const { return objectAs<TXSDecimal>(1); }
    // Ownership of the new amount moves in. The returned pointer owns what it holds, so a caller
    // that ignores it frees that object at once.
    std::unique_ptr<TXSDecimal> setAmount(std::unique_ptr<TXSDecimal> v) { return replaceObject(1, std::move(v)); }

    static const ClassInfo& staticClassInfo()
    {
        // Being static, the descriptor keeps one address for the whole run, and tests compare
        // types by that address.
        static const ClassInfo info(QStringLiteral("Line"), nullptr,
                                    {{QStringLiteral("code"), &types::string, IS_OPTN},
                                     {QStringLiteral("amount"), &classType<TXSDecimal>,
                                      IS_OPTN}},
                                    [] { return static_cast<Remotable*>(new Line); });
        return info;
    }
    static const TypeInfo& arrayType()
    {
        static const TypeInfo t{QStringLiteral("ArrayOfLine"), TypeKind::Array, QString(), {},
                                &classType<Line>, nullptr};
        return t;
    }

protected:
    // Lets a derived class hand its own descriptor to Remotable in place of Line's.
    explicit Line(const ClassInfo& info) : Remotable(info) {}
};

class Order : public Remotable {
public:
    Order() : Remotable(staticClassInfo()) {}

    int number() const { return value(0).toInt(); }
    void setNumber(int v) { setValue(0, v); }
    Line* head() const { return objectAs<Line>(1); }
    std::unique_ptr<Line> setHead(std::unique_ptr<Line> v) { return replaceObject(1, std::move(v)); }
    int lineCount() const { return itemCount(2); }
    Line* line(int i) const { return itemAs<Line>(2, i); }
    void addLine(std::unique_ptr<Line> v) { appendItem(2, std::move(v)); }
    QStringList tags() const { return value(3).toStringList(); }
    void setTags(const QStringList& v) { setValue(3, v); }

    static const ClassInfo& staticClassInfo()
    {
        static const ClassInfo info(QStringLiteral("Order"), nullptr,
                                    {{QStringLiteral("number"), &types::integer},
                                     {QStringLiteral("head"), &classType<Line>},
                                     {QStringLiteral("lines"), &Line::arrayType, IS_UNBD},
                                     {QStringLiteral("tags"), &types::stringArray}},
                                    [] { return static_cast<Remotable*>(new Order); });
        return info;
    }
};

} // namespace velmora::soap::test
