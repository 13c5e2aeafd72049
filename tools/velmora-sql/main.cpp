// velmora-sql [--show] FILE [SQL]
//
// Opens the local database file FILE through the data layer, as the program does (its
// collations, functions and T-SQL translator), and runs the T-SQL of the argument or, when
// there is none, of standard input. A query's rows are printed tab-separated under a header
// line of the column names; NULL prints as NULL. --show prints the SQLite text the statement
// runs as, and runs nothing. An error goes to standard error with exit code 1.
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

QString cellText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString().replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

int usage()
{
    QTextStream(stderr) << "usage: velmora-sql [--show] FILE [SQL]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool show = args.removeAll(QStringLiteral("--show")) > 0;
    if (args.isEmpty() || args.size() > 2)
        return usage();
    const QFileInfo file(args.at(0));
    QString sql;
    if (args.size() == 2) {
        sql = args.at(1);
    } else {
        QTextStream in(stdin);
        sql = in.readAll();
    }
    QTextStream out(stdout);
    try {
        if (!file.exists())
            throw velmora::AppError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(args.at(0)));
        velmora::TVelmoraDB db(QStringLiteral("DB"));
        db.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file.absoluteFilePath());
        db.open();
        if (show) {
            out << db.sqliteText(sql).join(QStringLiteral(";\n")) << "\n";
            return 0;
        }
        const velmora::QueryResult result = db.execute(sql);
        if (result.isSelect) {
            QStringList names;
            for (const velmora::ColumnInfo& c : result.columns)
                names << c.name;
            out << names.join(QLatin1Char('\t')) << "\n";
            for (const auto& row : result.rows) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << cellText(v);
                out << cells.join(QLatin1Char('\t')) << "\n";
            }
        }
    } catch (const velmora::AppError& e) {
        out.flush();
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    return 0;
}
