#include "bikemodel/bike_templates.h"

#include <QBuffer>
#include <QDate>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/zipper.h"

namespace {

// One comma list of "id-name" entries per link mode.
const std::array<const char*, LinkModeCount> kTemplateGroups = {
    "monop-Single pivot",
    "idrive-GT I-Drive",
    "swrocker-Swingarm 4-bar with Rocker,swmoto-Swingarm 4-bar \"Moto "
    "Link\",swmoto2-_swmoto_2,swmoto3-_swmoto_3,"
    "swvlink-Swingarm 4-bar / Vertical link,swhighp-_HighPivot_Swingarm4Bar",
    "4bfsr-4-Bar FSR,4brocker-4-Bar with Rocker,4bspdemo-4-Bar Specialized Demo,4bvlink-4-Bar / Vertical "
    "link,"
    "4bsplit-\"Split pivot\" 4-Bar,4barhighp-_HighPivot_FourBar",
    "vppv10-VPP/SantaCruz V10 style,vppblur-VPP/SantaCruz Blur style,vppkhs-KHS DH/Cannondale Fulcrum style,"
    "vpprocker-VPP/Rocker style",
    "4barslink",
    "vppslink",
    "sw2rocker-Swingarm 4-Bar with Shock Quivert and Rocker,sw2moto-Swingarm 4-Bar with Shock quivert / "
    "\"Moto "
    "Link\"",
    "6bch",
    "6bss",
    "6bbb",
    "6bcm",
    "macp-MacPherson Strut,macp4-MacPherson/Shock fixed to frame",
    "6bcm2",
    "macph2",
    "macph3",
    "4barslider1",
    "4barslider2",
};

constexpr int kMaxEntryLength = 255;

struct TTemplate {
  QString Entry;
  std::unique_ptr<QStringList> Text;  // nil: not loaded
  // The preview's JPEG, decoded when it is first shown: decoding them all holds up the start.
  QByteArray PreviewJpeg;
  QImage Preview;
  bool PreviewDecoded = false;
};

using TTemplateStore = std::array<std::vector<TTemplate>, LinkModeCount>;

TTemplateStore& Store() {
  static TTemplateStore store;
  return store;
}

TTemplate* Find(int LinkMode, int Index) {
  if (!IsValidLinkMode(LinkMode)) return nullptr;
  auto& group = Store()[static_cast<size_t>(LinkMode)];
  if (Index < 0 || Index >= static_cast<int>(group.size())) return nullptr;
  return &group[static_cast<size_t>(Index)];
}

// Lines of a project text: a byte-order mark selects UTF-8 or UTF-16, otherwise 8-bit text; CR LF,
// LF and CR all end a line.
QStringList TextLines(const QByteArray& bytes) {
  QString text;
  const auto encoding = QStringConverter::encodingForData(bytes);
  if (encoding) {
    QStringDecoder decode(*encoding);
    text = decode(bytes);
  } else {
    text = QString::fromLatin1(bytes);
  }
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The preview as a picture of its own size; null when the bytes are no JPEG.
QImage PreviewOf(const QByteArray& jpeg) {
  QImage decoded;
  if (!decoded.loadFromData(jpeg, "JPG")) return {};
  return decoded.convertToFormat(QImage::Format_ARGB32);
}

bool Fail() {
  GetLogger()->Log(llInfo, QStringLiteral("Template init result"), 0);
  return false;
}

}  // namespace

QByteArray TemplateArchivePassword() {
  return SettingsIni()
      .ReadString(QStringLiteral("Settings"), QString::fromLatin1(kTemplatePasswordSetting),
                  QString::fromLatin1(kDefaultTemplatePassword))
      .toUtf8();
}

QStringList TemplateGroupEntries(int LinkMode) {
  QStringList res;
  if (!IsValidLinkMode(LinkMode)) return res;
  for (const QString& e :
       QString::fromUtf8(kTemplateGroups[static_cast<size_t>(LinkMode)]).split(QLatin1Char(',')))
    res.append(e.trimmed().left(kMaxEntryLength));
  return res;
}

QString TemplateIdOf(const QString& Entry) {
  return Entry.section(QLatin1Char('-'), 0, 0).trimmed();
}

QString TemplateTextMember(const QString& Id) {
  return Id + QStringLiteral(".QVK");
}

QString TemplatePreviewMember(const QString& Id) {
  return Id + QStringLiteral(".jpg");
}

bool InitTemplates() {
  QString path;
  ResolveDataFile(QString::fromLatin1(kTemplateArchiveName), true, false, path, false);
  return InitTemplatesFrom(path, TemplateArchivePassword());
}

bool InitTemplatesFrom(const QString& Path, const QByteArray& Password) {
  GetLogger()->Log(llInfo, QStringLiteral("Template init ") + Path);
  // The store is filled only from a complete archive: a failed or raised read leaves it empty.
  ClearTemplates();
  TZipper zip = TZipper::CreateFromFile(Path, Password);
  TTemplateStore store;
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (const QString& entry : TemplateGroupEntries(mode))
      store[static_cast<size_t>(mode)].emplace_back().Entry = entry;

  for (auto& group : store) {
    for (TTemplate& t : group) {
      if (t.Entry.isEmpty()) continue;
      const QString id = TemplateIdOf(t.Entry);
      const std::unique_ptr<QBuffer> text = zip.Extract(TemplateTextMember(id));
      if (!text || text->size() == 0) return Fail();
      t.Text = std::make_unique<QStringList>(TextLines(text->data()));
      const std::unique_ptr<QBuffer> jpeg = zip.Extract(TemplatePreviewMember(id));
      if (jpeg && jpeg->size() > 0) t.PreviewJpeg = jpeg->data();
    }
  }
  Store() = std::move(store);
  GetLogger()->Log(llInfo, QStringLiteral("Template init result"), 1);
  return true;
}

void ClearTemplates() {
  for (auto& group : Store()) group.clear();
}

int TemplateCount(int LinkMode) {
  return IsValidLinkMode(LinkMode) ? static_cast<int>(Store()[static_cast<size_t>(LinkMode)].size()) : 0;
}

QString TemplateEntry(int LinkMode, int Index) {
  const TTemplate* t = Find(LinkMode, Index);
  return t ? t->Entry : QString();
}

const QStringList* TemplateText(int LinkMode, int Index) {
  const TTemplate* t = Find(LinkMode, Index);
  return t ? t->Text.get() : nullptr;
}

QImage TemplatePreview(int LinkMode, int Index) {
  static std::mutex decoding;
  const std::lock_guard lock(decoding);
  TTemplate* t = Find(LinkMode, Index);
  if (!t) return {};
  if (!t->PreviewDecoded) {
    t->Preview = PreviewOf(t->PreviewJpeg);
    t->PreviewJpeg.clear();
    t->PreviewDecoded = true;
  }
  return t->Preview;
}

std::unique_ptr<TFrameCalculator> CreateBikeFromTemplate(int LinkMode, int TemplateIndex,
                                                         const TTemplateParams& Params) {
  auto fc = std::make_unique<TFrameCalculator>();
  LinkMode = std::clamp(LinkMode, 0, LinkModeCount - 1);
  TemplateIndex = std::max(TemplateIndex, 0);
  while (TemplateIndex > 0 && !TemplateText(LinkMode, TemplateIndex)) --TemplateIndex;
  // A text that cannot be read leaves a new bike; the read is logged.
  if (const QStringList* text = TemplateText(LinkMode, TemplateIndex))
    fc->LoadFromStringList(*text, false, true, true);

  fc->BrandName = QStringLiteral("MegaBike");
  fc->ModelName = QStringLiteral("SuperCool %1").arg(100 * QRandomGenerator::global()->bounded(1, 100));
  fc->Year = QDate::currentDate().year();
  fc->CountryCode = ccUnknown;
  fc->Precision = ppDesigned;

  // A figure the record leaves at 0 keeps the template's value.
  if (Params.FTravel > 0) fc->MaxFTravel = Params.FTravel;
  if (Params.RTravel > 0) fc->MaxRTravel = Params.RTravel;
  // The fork of the travel, unless the record gives one: the record's fork length is brought on
  // with the head tube kept over the axle, so starting from another one would leave the template's
  // head tube lower or higher by their difference and the frame tilted.
  if (std::abs(Params.ForkA2C) < 0.001) fc->SetDefaultA2C();
  if (Params.RWSize1 > 0 && Params.RWSize2 > 0) {
    fc->RWSize1 = Params.RWSize1;
    fc->RWSize2 = Params.RWSize2;
  }
  if (Params.FWSize1 > 0 && Params.FWSize2 > 0) {
    fc->FWSize1 = Params.FWSize1;
    fc->FWSize2 = Params.FWSize2;
  }
  fc->HSStackHeightUp = 2;
  fc->HSStackHeightDown = 2;

  {
    const TPointsStackGuard copy = fc->UseOPointsCopyScoped(true);
    // The template's pivots keep their places around the crank at the designer's drop.
    fc->ApplyParams(Params, {}, bmFrame);
    fc->OPoints()->Assign(fc->Points());
    fc->SaveCurrentPolysAsZeroPos();
  }
  return fc;
}
