/*
 * Draws preview pictures for bike templates and derives the names they are shown under. A group of
 * pictures is first laid out by ThumbnailRects, which returns one rectangle for each picture in
 * the same order, and then painted; a single picture is fitted to the whole area. Scaling ignores
 * the aspect ratio when drawing, because the rectangles passed in were already fitted to the
 * picture.
 */
#include "dialogs/template_previews.h"

#include <QPainter>
#include <algorithm>

#include "bikemodel/bike_templates.h"
#include "foundation/language_handler.h"
#include "foundation/rect_utils.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

void DrawFramed(QPainter& P, const QImage& Picture, const QRect& R) {
  P.drawImage(R, Picture.scaled(R.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  P.setPen(kSilver);
  P.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom lines just outside the rectangle, so it is reduced
  // by one to keep the frame on the picture.
  P.drawRect(R.adjusted(0, 0, -1, -1));
}

}  // namespace

std::vector<QRect> ThumbnailRects(QSize Size, const std::vector<QSize>& Pictures, int Count) {
  std::vector<QRect> rects;
  const QRect area(0, 0, Size.width() - 2, Size.height() - 2);
  int x = 1;
  int y = 1;
  const qint64 room = qint64(Size.width()) * Size.height();
  for (const QSize& s : Pictures) {
    if (s.isEmpty() || area.isEmpty()) {
      // An empty rectangle holds the place, so that indexes still match the pictures.
      rects.emplace_back();
      continue;
    }
    const QRect fit = FitRectInRect(QRect(QPoint(0, 0), s), area, 1);
    // Finds the smallest whole divisor at which Count thumbnails fit by area. For a 90 by 90 fit,
    // 6 pictures and 200 by 100 pixels, k = 1 needs 48600 of 20000 and k = 2 needs 12150, so k is
    // 2.
    int k = 1;
    while (qint64(fit.width() / k) * (fit.height() / k) * std::max(Count, 1) > room) ++k;
    const QSize thumb(std::max(fit.width() / k, 1), std::max(fit.height() / k, 1));
    rects.emplace_back(QPoint(x, y), thumb);
    x += thumb.width();
    // A row ends when another thumbnail of this width would pass the right edge: at 60 of 200
    // pixels, x runs 1, 61, 121, then wraps.
    if (x + thumb.width() > Size.width()) {
      x = 1;
      y += thumb.height();
    }
  }
  return rects;
}

QImage FrameTypePreview(QSize Size, const std::vector<QImage>& Pictures, int Count) {
  QImage img(Size, QImage::Format_RGB32);
  img.fill(Qt::white);
  std::vector<QSize> sizes;
  for (const QImage& p : Pictures) sizes.push_back(p.size());
  const std::vector<QRect> rects = ThumbnailRects(Size, sizes, Count);
  QPainter painter(&img);
  for (size_t i = 0; i < Pictures.size(); ++i)
    if (!rects[i].isEmpty()) DrawFramed(painter, Pictures[i], rects[i]);
  return img;
}

QImage SubtypePreview(QSize Size, const QImage& Picture) {
  QImage img(Size, QImage::Format_RGB32);
  img.fill(Qt::white);
  // Below 3 pixels the one-pixel margin on each side leaves no room for a picture.
  if (Picture.isNull() || Size.width() < 3 || Size.height() < 3) return img;
  const QRect r = FitRectInRect(Picture.rect(), QRect(1, 1, Size.width() - 2, Size.height() - 2), 0);
  QPainter painter(&img);
  DrawFramed(painter, Picture, r);
  return img;
}

QString TemplateDisplayName(const QString& Entry) {
  const TLanguageHandler* lh = GetLanguageHandler();
  const QString id = TemplateIdOf(Entry);
  // A translation found by id wins over the text in the entry itself.
  if (!id.isEmpty() && lh->HasString(id, true)) return lh->GetString(id);
  const int dash = Entry.indexOf('-');
  if (dash < 0) return Entry;
  int from = dash + 1;
  while (from < Entry.size() && Entry[from] == '-') ++from;
  const QString name = Entry.mid(from);
  if (name.isEmpty()) return Entry;
  // "7--Road" gives "Road", while "7-_road" looks up the sentence "road".
  if (name.startsWith('_')) return lh->GetSentence(name.mid(1));
  return name;
}
