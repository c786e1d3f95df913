// The project file: the XML container around the line text, its encoded form, the old plain line
// form, background pictures, the clean-up after a read, and clones through the same text.

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/picture_stream.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/project_xml.h"
#include "foundation/base64.h"
#include "foundation/build_date.h"
#include "foundation/exceptions.h"
#include "foundation/file_text.h"
#include "foundation/folders.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/message_box.h"
#include "foundation/str_util.h"
#include "foundation/str_values.h"
#include "foundation/univ_time.h"
#include "foundation/whole_file_writer.h"
#include "foundation/write_failure.h"

struct TFrameCalculator::TLoadState {
  int Version = 1;
  qint64 PixelBudget = kMaxProjectImagePixels;
};

namespace {

const QString kContainer = QStringLiteral("Container");
const QString kPart = QStringLiteral("Part");
const QString kImages = QStringLiteral("Images");
const QString kImage = QStringLiteral("Image");
const QString kPicturesType = QStringLiteral("PNG");

// Date-time numbers outside years 1..9999 are no dates.
constexpr double kFirstDateTime = -693593.0;
constexpr double kLastDateTime = 2958466.0;

// Parts 11 to 13 hold the project as line text.
bool IsLineTextPart(int version) {
  return version >= 11 && version <= 13;
}

bool IsXMLDeclarationLine(const QString& line) {
  return TrimStr(line).left(kXMLDeclaration.size()) == kXMLDeclaration;
}

void Fail(const QString& why) {
  throw EReadError(why);
}

// The picture an entry gets when its data cannot be read: grey, with a white "?".
std::unique_ptr<QImage> UnreadablePicture() {
  auto img = std::make_unique<QImage>(32, 32, QImage::Format_ARGB32);
  img->fill(QColor::fromRgba(0x80808080u));
  static const char* const kGlyph[] = {".###.", "#...#", "....#", "...#.",
                                       "..#..", "..#..", ".....", "..#.."};
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 5; ++col) {
      if (kGlyph[row][col] != '#') continue;
      for (int y = row * 4; y < row * 4 + 4; ++y)
        for (int x = 10 + col * 3; x < 10 + col * 3 + 3; ++x) img->setPixel(x, y, 0xFFFFFFFFu);
    }
  return img;
}

// Brand, model and year from the title of an old file.
void NamesFromTitle(const QString& title, QString& brand, QString& model, int& year) {
  QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (year == 0 && words.size() >= 2) {
    const QString last = words.last();
    bool ok = false;
    const int r = last.toInt(&ok);
    int y = 0;
    if (ok && r > 0) {
      if (r < 10 && last.startsWith(QLatin1Char('0'))) {
        y = 2000 + r;
      } else if (r >= 90 && r <= 99) {
        y = 1900 + r;
      } else if (r >= 1990 && r <= QDate::currentDate().year() + 2) {
        y = r;
      }
    }
    if (y != 0) {
      year = y;
      words.removeLast();
    }
  }
  brand.clear();
  if (!words.isEmpty()) brand = words.takeFirst();
  if (words.size() > 2) brand += QLatin1Char(' ') + words.takeFirst();
  model = words.join(QLatin1Char(' '));
}

// A deep copy of the picture entries; the pixel data is shared until either side changes it.
std::vector<TFrameCalcImage> CopyImages(const std::vector<TFrameCalcImage>& images) {
  std::vector<TFrameCalcImage> copy;
  copy.reserve(images.size());
  for (const TFrameCalcImage& src : images) {
    TFrameCalcImage dst;
    dst.FileName = src.FileName;
    dst.ImgDrawingHandle = src.ImgDrawingHandle;
    if (src.Image) dst.Image = std::make_unique<QImage>(*src.Image);
    dst.Pos = src.Pos;
    dst.Size = src.Size;
    dst.Rot = src.Rot;
    dst.DrawOrder = src.DrawOrder;
    dst.Attach = src.Attach;
    dst.Selected = src.Selected;
    dst.TrSave = src.TrSave;
    copy.push_back(std::move(dst));
  }
  return copy;
}

// The file-name part of a stored picture name (either kind of path delimiter).
QString StoredPictureName(const QString& s) {
  const qsizetype p = std::max(
      {s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char(':'))});
  return s.mid(p + 1);
}

}  // namespace

// ---- writing

std::unique_ptr<QStringList> TFrameCalculator::SaveToStringList(TSaveMode Mode) {
  TXMLDoc doc = NewXMLDoc();
  pugi::xml_node root = doc->append_child("Container");
  const QDate built = BuildDate();
  root.append_attribute("Version").set_value(QString::number(GetSaveFileVersion()).toUtf8().constData());
  root.append_attribute("ProgramDate")
      .set_value(Format(u"%d-%d-%d", built.year(), built.month(), built.day()).toUtf8().constData());
  root.append_attribute("FileDateTime").set_value(Format(u"%.8f", NowUTC()).toUtf8().constData());

  // Parts 13 and 12 hold the same text: it is made once, since making it may complete the design
  // (derived points) and a second run could differ from the first.
  const QString lineText = JoinStrings(*SavePartToStringListText(Mode), u"\n");
  pugi::xml_node part14;
  for (int v = GetSaveFileVersion(); v >= 12; --v) {
    pugi::xml_node part;
    AddChildWithAttributes(
        root, kPart, QString(), part,
        {v == 14 ? QStringLiteral("VersionX") : QStringLiteral("Version"), QString::number(v)});
    if (v == 14) {
      SavePartToElement(v, part, Mode);
      part14 = part;
    } else {
      SetNodeText(part, lineText);
    }
  }
  if (Mode == smLocalFile && part14) WriteImageList(part14);

  for (pugi::xml_node n = root.first_child(); n;) {
    const pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) root.remove_child(n);
    n = next;
  }
  QString text;
  XMLDocToText(*doc, true, QString(), text);
  // The part texts hold LF line ends; the lines are trimmed and joined with LF again when read.
  return std::make_unique<QStringList>(SplitTokens(text, u"\r\n"));
}

void TFrameCalculator::WriteImageList(pugi::xml_node& Part) {
  pugi::xml_node list = Part.append_child("Images");
  list.append_attribute("Count").set_value(QString::number(Images.size()).toUtf8().constData());
  list.append_attribute("Version").set_value("1");
  for (size_t i = 0; i < Images.size(); ++i) {
    const TFrameCalcImage& e = Images[i];
    QString data;
    if (e.Image && !e.Image->isNull()) {
      QByteArray bytes;
      QBuffer buf(&bytes);
      buf.open(QIODevice::WriteOnly);
      WriteBitmap32Image(*e.Image, buf, true);
      if (!bytes.isEmpty()) data = QString::fromLatin1(Base64Encode(bytes));
    }
    pugi::xml_node child;
    AddChildWithAttributes(
        list, kImage, data, child,
        {QStringLiteral("f"), e.FileName, QStringLiteral("n"), QString::number(i), QStringLiteral("p"),
         Vect3ToStr(e.Pos), QStringLiteral("s"), Vect3ToStr(e.Size), QStringLiteral("r"),
         FloatToStrDefault(e.Rot), QStringLiteral("d"), QString::number(e.DrawOrder), QStringLiteral("a"),
         QString::number(e.Attach), QStringLiteral("t"), kPicturesType});
  }
}

void TFrameCalculator::SavePartToElement(int Version, pugi::xml_node& E, TSaveMode Mode) {
  if (Version == 12 || Version == 13) {
    const std::unique_ptr<QStringList> lines = SavePartToStringListText(Mode);
    SetNodeText(E, JoinStrings(*lines, u"\n"));
  } else if (Version == 14) {
    SavePartToXML(Version, E, Mode);
  }
}

void TFrameCalculator::SavePartToXML(int, pugi::xml_node&, TSaveMode) {}

void TFrameCalculator::SaveToFile(const QString& aFileName, bool Encoded) {
  std::unique_ptr<QStringList> list = SaveToStringList(smLocalFile);
  if (Encoded)
    *list = EncodeListToList(*list, GetSaveFileVersion(), kProjectFileHeader, 0, QStringLiteral("\r"));
  QByteArray bytes;
  for (const QString& line : *list) bytes += line.toUtf8() + "\r\n";
  // QSaveFile would write through a link to its target, and a pipe or a folder is no bike file:
  // such a name is left alone.
  if (const QString refused = RefusedTargetReason(aFileName); !refused.isEmpty())
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(aFileName, refused));
  // The new file replaces the old one only when every byte of it reached the disk. Unbuffered,
  // so that a full disk fails the write itself: QSaveFile does not see a failure of the flush of
  // its own buffer inside commit().
  QSaveFile file(aFileName);
  QString reason;
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       WriteAllBytes(file, bytes.constData(), bytes.size(), &reason) && file.flush() &&
                       file.error() == QFileDevice::NoError;
  if (!written || !file.commit()) {
    if (reason.isEmpty()) reason = file.errorString();
    const QString why = WriteFailureText(reason, aFileName, bytes.size());
    file.cancelWriting();
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(aFileName, why));
  }
  FileName = aFileName;
}

// ---- reading

bool TFrameCalculator::LoadFromFile(const QString& aFileName, bool MsgAllowed, bool DoPostProcess) {
  const QString oldFileName = FileName;
  FileName = aFileName;
  QStringList lines;
  try {
    const QFileInfo info(aFileName);
    if (!info.isFile()) Fail(QStringLiteral("Not a file: ") + aFileName);
    if (info.size() > kMaxProjectFileSize)
      Fail(QStringLiteral("Project file too large: %1 bytes").arg(info.size()));
    const QString text = LoadTextFileCR(aFileName);
    // Each line costs more than its text; a file of mere line ends would take many times its size.
    const qsizetype lineCount = text.count(QLatin1Char('\r')) + 1;
    if (lineCount > kMaxProjectLines) Fail(QStringLiteral("Project file of %1 lines").arg(lineCount));
    lines = text.split(QLatin1Char('\r'));
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, e, QStringLiteral("LoadFromFile (") + aFileName + QLatin1Char(')'));
    FileName = oldFileName;
    return false;
  }
  const bool ok = LoadFromStringList(lines, MsgAllowed, DoPostProcess, true);
  if (!ok) FileName = oldFileName;
  return ok;
}

// Everything a read may change, taken before it and put back when it fails: the plain values as
// they are, copies of the design points, outlines, bounds and pictures, and the results, which a
// read that clears the project frees and one that does not leaves alone.
struct TFrameCalculator::TLoadBackup {
  TLoadBackup(TFrameCalculator& FC, bool TakeResults)
      : Values(FC),
        OPoints(FC.FOPoints->Clone()),
        Bounds(FC.Bounds->Clone()),
        ElemPolys(CopyPolys(*FC.ElemPolys)),
        CurrentPolys(CopyPolys(*FC.CurrentPolys)),
        Images(CopyImages(FC.Images)),
        HasResults(TakeResults) {
    if (!TakeResults) return;
    Res = std::move(FC.Res);
    DispRes = std::move(FC.DispRes);
    ResForce = std::move(FC.ResForce);
    ResForceDisp = std::move(FC.ResForceDisp);
    ResultPoints = std::move(FC.FResultPoints);
  }

  // The objects keep their identity: whoever holds the design set or an outline list still does.
  void Restore(TFrameCalculator& FC) {
    static_cast<TFrameCalculatorValues&>(FC) = Values;
    FC.FOPoints->FreeAll();
    FC.FOPoints->Assign(OPoints.get());
    FC.Bounds->FreeAll();
    FC.Bounds->Assign(Bounds.get());
    PutBack(ElemPolys, *FC.ElemPolys);
    PutBack(CurrentPolys, *FC.CurrentPolys);
    FC.Images = std::move(Images);
    if (!HasResults) return;
    FC.Res = std::move(Res);
    FC.DispRes = std::move(DispRes);
    FC.ResForce = std::move(ResForce);
    FC.ResForceDisp = std::move(ResForceDisp);
    FC.FResultPoints = std::move(ResultPoints);
  }

  static std::vector<std::shared_ptr<TElemPoly>> CopyPolys(const TElemPolyCollection& C) {
    std::vector<std::shared_ptr<TElemPoly>> copy;
    for (const auto& p : C) copy.push_back(std::make_shared<TElemPoly>(*p));
    return copy;
  }

  static void PutBack(std::vector<std::shared_ptr<TElemPoly>>& Saved, TElemPolyCollection& C) {
    C.FreeAll();
    for (auto& p : Saved) C.Add(std::move(p));
  }

  TFrameCalculatorValues Values;
  std::unique_ptr<TPointsCollection> OPoints;
  std::unique_ptr<TPointsCollection> Bounds;
  std::vector<std::shared_ptr<TElemPoly>> ElemPolys;
  std::vector<std::shared_ptr<TElemPoly>> CurrentPolys;
  std::vector<TFrameCalcImage> Images;
  bool HasResults;
  TResultCollArray Res;
  TResultCollArray DispRes;
  TForceResults ResForce;
  TForceResults ResForceDisp;
  std::unique_ptr<TPointsCollectionCollection> ResultPoints;
};

bool TFrameCalculator::LoadFromStringList(const QStringList& L, bool MsgAllowed, bool DoPostProcess,
                                          bool ClearAll) {
  // Taking the backup only copies: should it fail, the read has not started yet.
  std::unique_ptr<TLoadBackup> backup;
  try {
    backup = std::make_unique<TLoadBackup>(*this, ClearAll);
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, e, QStringLiteral("LoadStringList (") + FileName + QLatin1Char(')'));
    return false;
  }

  TLoadState st;
  bool ok = false;
  Loaded = false;
  Loading = true;
  try {
    if (ClearAll) Clear();
    ok = ReadProjectText(L, MsgAllowed, st);
    if (ok && st.Version < 14) ok = ConvertFromVersion(st.Version);
    Loaded = ok;
    if (ok && DoPostProcess) LoadPostProcess();
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, e, QStringLiteral("LoadStringList (") + FileName + QLatin1Char(')'));
    ok = false;
  }
  if (!ok) {
    backup->Restore(*this);
    return false;
  }
  Loading = false;
  LoadedVersion = st.Version;
  return true;
}

bool TFrameCalculator::ReadProjectText(const QStringList& L, bool MsgAllowed, TLoadState& st) {
  st.Version = 1;
  if (L.isEmpty()) Fail(QStringLiteral("Empty project text"));
  const QStringList* lines = &L;
  std::optional<QStringList> decoded;
  if (IsXMLDeclarationLine(L.first())) {
    st.Version = 12;
  } else {
    QString header;
    if (!ReadProjectHeader(L, header, st.Version)) Fail(QStringLiteral("Not a project text"));
    if (st.Version > 10 && header == kProjectFileHeader) {
      // A newer program's file is decoded all the same: its parts 13 and 12 are for older programs.
      decoded = DecodeListToList(L, 0, QStringLiteral("\r"));
      if (!decoded) {
        GetLogger()->Log(llWarning, QStringLiteral("Encoded project does not decode"), FileName);
        return false;
      }
      lines = &*decoded;
    }
  }
  // The form follows the first line, not the version alone: the line text of this program says
  // "Version 14" as well.
  if (!lines->isEmpty() && IsXMLDeclarationLine(lines->first())) return ReadContainer(*lines, MsgAllowed, st);
  if (st.Version > GetSaveFileVersion()) {
    GetLogger()->Log(llWarning, QStringLiteral("Project text of a newer program"), st.Version);
    return false;
  }
  return ReadPlainLines(*lines, st.Version);
}

bool TFrameCalculator::ReadPlainLines(const QStringList& L, int Version) {
  QString title = TrimStr(RemoveFileNameChars(L.value(0)));
  if (title.isEmpty() || title == QLatin1String("Untitled")) title = ExtractFileBaseName(FileName);
  QStringList lines = L;
  const bool ok = LoadPartFromStringListText(lines, Version);
  if (BrandName.isEmpty() || ModelName.isEmpty()) NamesFromTitle(title, BrandName, ModelName, Year);
  return ok;
}

bool TFrameCalculator::ReadContainer(const QStringList& L, bool MsgAllowed, TLoadState& st) {
  // Measured before the lines are joined: a text too long for a container is never copied.
  qsizetype length = 0;
  for (const QString& line : L) length += line.size() + 1;
  if (length > kMaxXMLTextLength) Fail(QStringLiteral("Project container too long: %1").arg(length));
  TXMLDoc doc;
  ParseXMLText(JoinStrings(L, u"\n"), true, true, doc);
  const pugi::xml_node root = doc ? doc->document_element() : pugi::xml_node();
  if (!root || QString::fromUtf8(root.name()) != kContainer) Fail(QStringLiteral("No project container"));

  if (GetAttrInt(root, QStringLiteral("Version")) >= 12 && root.attribute("FileDateTime")) {
    const double utc = ParseFloatTolerant(GetAttrDef(root, QStringLiteral("FileDateTime"), QString()));
    const double now = QDateTimeToDateTime(QDateTime::currentDateTime());
    // A number beyond any date counts as the far future.
    const double saved = !std::isfinite(utc) || utc > kLastDateTime ? kLastDateTime
                         : utc < kFirstDateTime                     ? kFirstDateTime
                                                                    : UTCToLocalTime(utc);
    if (saved > now) {
      const double secs = (saved - now) * 24 * 3600;
      const QString msg = GetLanguageHandler()->GetString(
          QStringLiteral("fileisinfuture"),
          QStringLiteral(
              "This file was saved in the future, %.2f seconds ahead!\r\rSo it can not be opened now, "
              "please wait %.2f seconds (or adjust your system time)."));
      ShowMessageBox(QString(),
                     QLatin1Char('"') + ExtractFileBaseName(FileName) + QStringLiteral("\"\r\r") +
                         Format(msg, secs, secs),
                     mbError);
      throw EInvalidOperation(QStringLiteral("File comes from future!"));
    }
  }

  if (root.attribute("ProgramDate")) {
    QString s = GetAttrDef(root, QStringLiteral("ProgramDate"), QString());
    const int y = CutInt(s, u"-");
    const int m = CutInt(s, u"-");
    const int d = CutInt(s, u"-");
    const QDate date(y, m, d);
    if (date.isValid() && date > BuildDate() && MsgAllowed) {
      const QString msg = GetLanguageHandler()->GetString(
          QStringLiteral("filemaybenewer"),
          QStringLiteral(
              "This file was saved with software dated %s\rYour software is dated %s\r\rIt's possible "
              "that this file will not Open\ror with lost/modified content."));
      const QLocale locale;
      try {
        ShowMessageBox(QString(),
                       QLatin1Char('"') + QFileInfo(FileName).fileName() + QStringLiteral("\"\r\r") +
                           Format(msg, locale.toString(date, QLocale::ShortFormat),
                                  locale.toString(BuildDate(), QLocale::ShortFormat)),
                       mbWarning);
      } catch (const EConvertError& e) {
        GetLogger()->Log(llWarning, e, QStringLiteral("filemaybenewer"));
      }
    }
  }

  bool loaded = false;
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    const char* versionAttr = e.attribute("Version")    ? "Version"
                              : e.attribute("VersionX") ? "VersionX"
                                                        : nullptr;
    if (!versionAttr) continue;
    const int pv = GetAttrInt(e, QString::fromLatin1(versionAttr));
    const QString name = QString::fromUtf8(e.name());
    pugi::xml_node list;
    if (name == kPart) {
      if (!loaded && !TrimStr(GetNodeText(e)).isEmpty()) {
        // Only a part of the line text holds a project; a part of any other version, or of one
        // that cannot be read, reads nothing, and an empty project is no project.
        const bool read = LoadPartFromElement(e, pv);
        loaded = read && IsLineTextPart(pv);
      }
      FindChildNode(e, kImages, list);
    } else if (name == kImages) {
      list = e;
    } else {
      continue;
    }
    if (list) ReadImageList(list, st);
  }
  if (!loaded) Fail(QStringLiteral("The container holds no project part this program can read"));
  return loaded;
}

void TFrameCalculator::ReadImageList(const pugi::xml_node& List, TLoadState& st) {
  const int count = GetAttrInt(List, QStringLiteral("Count"));
  if (count < 0 || count > kMaxProjectImages)
    Fail(QStringLiteral("Picture count %1 out of range").arg(count));
  Images.clear();
  Images.resize(static_cast<size_t>(count));
  TXMLNode e;
  while (FindChildNode(List, kImage, e, e)) {
    const int i = GetAttrInt(e, QStringLiteral("n"));
    if (i < 0 || i >= count) continue;
    TFrameCalcImage& entry = Images[static_cast<size_t>(i)];
    entry = TFrameCalcImage();
    entry.FileName = StoredPictureName(TrimStr(GetAttrDef(e, QStringLiteral("f"), QString())));
    if (entry.FileName.isEmpty()) entry.FileName = QStringLiteral("Img") + QString::number(i);
    TVect v;
    StrToVect3(GetAttrDef(e, QStringLiteral("p"), QString()), v);
    entry.Pos = v.v3();
    StrToVect3(GetAttrDef(e, QStringLiteral("s"), QString()), v);
    entry.Size = v.v3();
    entry.Rot = ParseFloat(GetAttrDef(e, QStringLiteral("r"), QString()));
    entry.DrawOrder = ParseInt(GetAttrDef(e, QStringLiteral("d"), QString()));
    entry.Attach = ParseInt(GetAttrDef(e, QStringLiteral("a"), QString()));
    if (GetAttrDef(e, QStringLiteral("t"), QString()) != kPicturesType) continue;
    QByteArray bytes = Base64Decode(TrimStr(GetNodeText(e)).toLatin1());
    if (!bytes.isEmpty()) {
      QBuffer buf(&bytes);
      buf.open(QIODevice::ReadOnly);
      QImage img = ReadBitmap32Image(buf, st.PixelBudget);
      st.PixelBudget -= static_cast<qint64>(img.width()) * img.height();
      if (!img.isNull()) entry.Image = std::make_unique<QImage>(std::move(img));
    }
    if (!entry.Image) entry.Image = UnreadablePicture();
  }
}

bool TFrameCalculator::LoadPartFromElement(const pugi::xml_node& E, int Version) {
  if (Version > GetSaveFileVersion()) return false;
  if (Version == 14) return LoadPartFromXML(E, Version);
  if (Version >= 11) {
    QStringList lines = SplitTokens(GetNodeText(E), u"\n");
    for (QString& line : lines) line = TrimStr(line);
    lines.removeAll(QString());
    return LoadPartFromStringListText(lines, Version);
  }
  return true;
}

bool TFrameCalculator::LoadPartFromXML(const pugi::xml_node&, int) {
  return true;
}

void TFrameCalculator::LoadPostProcess() {
  auto design = UseOPointsScoped();
  SafeCogNumbers();
  SetChainGuideType(fChainGuideType);
  SetLowerChainGuide(fLowerChainGuide);
  CheckHeadTubePointsExist(true);

  const TLinkModeTables& tables = LinkModeTables();
  for (int i = FOPoints->CountPoints() - 1; i >= 0; --i)
    if (!tables.IsStoredDesignPoint(FOPoints->IndexAt(i))) FOPoints->DeleteAt(i);

  MaxFTravel = std::clamp(MaxFTravel, 10, 1000);
  if (!FixShockStroke) MaxRTravel = std::clamp(MaxRTravel, 10, 1000);

  ForkSetToZero(false);
  TransformToHorizontal(false, false, false);

  if (std::abs(SeatTubeAngleO()) < 0.001 || std::abs(SeatTubeLength(true)) < 0.001)
    _RefreshSeatTubePoints(DefaultSeatTubeAngleForTravel(MaxRTravel), 400, 0, true);
  AutoSetCG(true);
  if (LinkMode() == 1) BBAttach = 2;
  // Turns a sag position stored by an older file into a rate.
  GetFZeroPosition();
}

void TFrameCalculator::Clear() {
  ElemPolys->FreeAll();
  CurrentPolys->FreeAll();
  FOPoints->FreeAll();
  Bounds->FreeAll();
  Images.clear();
  FResultPoints.reset();
  for (auto* results : {&Res, &DispRes})
    for (auto& curve : *results) curve.reset();
  for (auto* forces : {&ResForce, &ResForceDisp}) {
    for (auto& curve : forces->F) curve.reset();
    for (auto& curve : forces->Grad) curve.reset();
  }
  ShockCurve.Clear();
  ShockCurveGrad.Clear();
  ShockCurvePreloaded.Clear();
  ShockCurveGradPreloaded.Clear();
}

std::unique_ptr<TFrameCalculator> TFrameCalculator::Clone(bool WithImages) {
  const std::unique_ptr<QStringList> text = SaveToStringList(WithImages ? smLocalFile : smWebLibrary);
  auto copy = std::make_unique<TFrameCalculator>();
  copy->LoadFromStringList(*text, false, false, true);
  return copy;
}
