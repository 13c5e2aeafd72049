/*
 * Strips whole copies of one fixed text from the front of the bytes and keeps an unfinished tail
 * for the next read.
 */
#include "exchange/frontoffice/StatusRequestReader.h"

namespace velmora {

QByteArray StatusRequestReader::take(QByteArrayView piece)
{
    if (piece.isEmpty())
        return {};
    QByteArray data = m_partial;
    data.append(piece);
    m_partial.clear();

    QByteArrayView rest(data);
    qsizetype complete = 0;
    while (rest.startsWith(Request)) {
        rest = rest.sliced(Request.size());
        ++complete;
    }
    // An empty rest passes this test; after "DezoroKontrolDez" the rest "Dez" is held, and a later
    // "oroKontrol" completes it.
    if (!Request.startsWith(rest))
        return Refused.toByteArray();

    m_partial = rest.toByteArray();
    QByteArray answers;
    answers.reserve(complete * Accepted.size());
    for (qsizetype i = 0; i < complete; ++i)
        answers.append(Accepted);
    return answers;
}

QByteArray StatusRequestReader::expirePartialRequest()
{
    if (m_partial.isEmpty())
        return {};
    m_partial.clear();
    return Refused.toByteArray();
}

} // namespace velmora
