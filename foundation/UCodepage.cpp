#include "foundation/UCodepage.h"

#include <array>

namespace win1252 {
namespace {

// 0x80..0x9F. The five bytes the code page leaves unassigned map to the C1 control of
// the same value, as the platform's own conversion does, so they survive a round trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

QByteArray encode(QStringView text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  char* d = out.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {  // the common case, written without a table look-up
      d[n++] = static_cast<char>(c);
      continue;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;  // one character outside the BMP: one substitute
      d[n++] = kSubstitute;
      continue;
    }
    const int b = byteOf(c);
    d[n++] = b < 0 ? kSubstitute : static_cast<char>(b);
  }
  out.truncate(n);
  return out;
}

QString decode(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
  }
  return out;
}

bool representable(QStringView text) {
  for (QChar ch : text)
    if (byteOf(ch.unicode()) < 0) return false;
  return true;
}

QString retained(QStringView text, int* pos) {
  QString out;
  out.reserve(text.size());
  const int cursor = pos ? *pos : 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (byteOf(text[i].unicode()) >= 0)
      out.append(text[i]);
    else if (pos && i < cursor)
      --*pos;
  }
  return out;
}

}  // namespace win1252
