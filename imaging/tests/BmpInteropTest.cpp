// BMP files of this library against two independent peers: ImageMagick's
// convert and Python's Pillow. Each writes files that CDib must read, and
// reads the files that CDib writes block by block. Runs in the host build;
// skipped where a peer is missing.
#include "CDib.h"
#include "StdioImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// At 1 bit the 13 pixels fill 2 bytes and at 24 bits 39 bytes, each padded to a 4-byte line.
constexpr int32_t kWidth = 13;  // odd, so every depth has line padding
// Five lines make the last block in WriteInBlocks hold one line instead of two.
constexpr int32_t kHeight = 5;

#ifdef _WIN32
// The peers are Linux programs: under Wine the tests skip.
int Shell(const std::string&) { return -1; }
std::string ImageMagick() { return ""; }
std::string PythonWithPillow() { return ""; }
#else
// Output is discarded; callers take status 0 as success.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string Output(const std::string& command) {
  std::string text;
  // Only stdout is collected; if popen fails the text stays empty, which the callers read as no
  // peer.
  if (std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// The real ImageMagick, not a stand-in of the same name.
std::string ImageMagick() {
  // The fixed path is tried before a PATH lookup, and a candidate counts only when its -version
  // output names ImageMagick.
  for (const char* candidate : {"/usr/bin/convert", "convert"}) {
    if (Output(std::string(candidate) + " -version").find("ImageMagick") != std::string::npos) return candidate;
  }
  return "";
}

std::string PythonWithPillow() {
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    // A candidate counts only when it can import PIL.Image, that is when the one-line program
    // exits with 0.
    if (Shell(std::string(candidate) + " -c 'import PIL.Image'") == 0) return candidate;
  }
  return "";
}
#endif

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pillow's side: "dump" turns any picture into top-down RGB bytes; "save"
// makes a BMP of the given mode from top-down RGB bytes, with an explicit
// full palette for mode P so that no colour is approximated.
const char* kPillowScript = R"(
import sys
from PIL import Image
action, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
if action == "dump":
    open(sys.argv[5], "wb").write(Image.open(sys.argv[4]).convert("RGB").tobytes())
else:
    mode = sys.argv[6]
    rgb = Image.frombytes("RGB", (width, height), open(sys.argv[4], "rb").read())
    if mode == "P":
        colours = sorted(set(rgb.getdata()))
        image = Image.new("P", (width, height))
        image.putpalette([c for colour in colours for c in colour] + [0] * (768 - 3 * len(colours)))
        image.putdata([colours.index(p) for p in rgb.getdata()])
    elif mode == "1":
        image = rgb.convert("L").point(lambda v: 255 if v >= 128 else 0).convert("1", dither=Image.Dither.NONE)
    else:
        image = rgb.convert(mode)
    image.save(sys.argv[5], "BMP")
)";

// Gives each test a fresh temporary directory for the files it and the peers read and write.
class BmpInteropTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The gtest random seed and the test's name make the directory distinct per test and per seed,
    // so tests do not share files.
    dir = fs::temp_directory_path() / ("zq_bmp_interop_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  // Removes everything the test wrote, the Pillow script included, so each test writes that script
  // again.
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

// The top-down RGB bytes of a picture held whole in its buffer.
std::vector<uint8_t> RgbOf(const CDib& dib) {
  std::vector<uint8_t> rgb;
  const BmpRgbQuad* table = dib.GetRgbQuad();
  const int32_t h = dib.GetHeight(), w = dib.GetWidth(), bits = dib.GetNBit();
  for (int32_t k = 0; k < h; ++k) {
    const uint8_t* line = dib.GetImgBuf() + static_cast<size_t>(h - 1 - k) * dib.GetLineByte();
    for (int32_t x = 0; x < w; ++x) {
      if (bits == 24) {
        // 24-bit pixels are stored blue, green, red and are reversed here into RGB.
        rgb.insert(rgb.end(), {line[3 * x + 2], line[3 * x + 1], line[3 * x]});
        continue;
      }
      // At 1 bit the leftmost pixel is the high bit (x = 10 is bit 5 of byte 1); at 4 bits an even
      // x takes the high nibble.
      const int index = bits == 1   ? line[x / 8] >> (7 - x % 8) & 1
                        : bits == 4 ? (x % 2 ? line[x / 2] & 0x0F : line[x / 2] >> 4)
                                    : line[x];
      rgb.insert(rgb.end(), {table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue});
    }
  }
  return rgb;
}

// A picture of the depth with a colourful (not gray) table, written to a
// file header first and then in blocks of 2, 2 and 1 lines.
void WriteInBlocks(uint16_t bits, const std::string& path, std::vector<uint8_t>* rgb) {
  std::vector<BmpRgbQuad> table(256);
  for (int i = 0; i < 256; ++i) {
    // The fields are blue, green, red, so after wrapping entry 40 is blue 24, green 215, red 13.
    table[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 13 + 5), 0};
  }
  CDib whole;
  ASSERT_EQ(whole.NewPixelBmp(bits, kHeight, kWidth, 300, 200, table.data()), 1);
  ASSERT_EQ(whole.AllocBuffer(kHeight), 1);
  // Padding bytes get the pattern too; RgbOf never reads them, so a peer's output matches only if
  // the peer skips padding.
  for (int i = 0; i < whole.GetImgsize(); ++i) whole.GetImgBuf()[i] = static_cast<uint8_t>(i * 37 + 11);
  *rgb = RgbOf(whole);

  StdioImageFile file;
  ASSERT_TRUE(file.Open(path.c_str(), StdioImageFile::Mode::Create));
  // The header comes from whole, which describes all kHeight lines, while the pixel data follows
  // from the per-block part.
  ASSERT_EQ(whole.WriteBmpHead(file), 1);
  CDib part;
  // part has the same depth, size and table as whole; only its buffer is allocated again for each
  // block.
  ASSERT_EQ(part.NewPixelBmp(bits, kHeight, kWidth, 300, 200, table.data()), 1);
  for (int32_t first : {0, 2, 4}) {
    // first 0, 2 and 4 give 2, 2 and 1 lines.
    const int32_t lines = std::min(2, kHeight - first);
    ASSERT_EQ(part.AllocBuffer(lines), 1);
    const size_t lineBytes = static_cast<size_t>(part.GetLineByte());
    // The block's lines in file order: its bottom line first.
    std::memcpy(part.GetImgBuf(), whole.GetImgBuf() + (kHeight - first - lines) * lineBytes, lines * lineBytes);
    ASSERT_EQ(part.WriteImageBlock(file, first, lines), lines);
  }
}

// Top-down RGB bytes of `colours` distinct colours (black and white for 2).
std::vector<uint8_t> Sample(int colours) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // Seven shares no factor with any count used here (2, 9, 40, 65), so every colour occurs among
    // the 65 pixels, and with 65 colours each occurs exactly once.
    const int c = (i * 7) % colours;
    // Two colours become pure black and white. Otherwise green, 255 - 3c for c up to 64, never
    // wraps, which keeps every colour distinct.
    if (colours == 2) rgb.insert(rgb.end(), 3, static_cast<uint8_t>(c * 255));
    else rgb.insert(rgb.end(), {static_cast<uint8_t>(c * 5), static_cast<uint8_t>(255 - c * 3), static_cast<uint8_t>(c * c)});
  }
  return rgb;
}

std::vector<uint8_t> Ppm(const std::vector<uint8_t>& rgb) {
  // A binary P6 header is followed by the raw top-down RGB bytes, the same layout RgbOf produces.
  const std::string head = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  std::vector<uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), rgb.begin(), rgb.end());
  return bytes;
}

void ExpectReadAs(const std::string& path, uint16_t bits, const std::vector<uint8_t>& rgb, const std::string& what) {
  StdioImageFile file;
  ASSERT_TRUE(file.Open(path.c_str(), StdioImageFile::Mode::Read)) << what;
  CDib dib;
  // ReadBmp gives 1 on success; what labels each failure with the peer and the depth.
  ASSERT_EQ(dib.ReadBmp(file), 1) << what;
  EXPECT_EQ(dib.GetNBit(), bits) << what;
  EXPECT_EQ(dib.GetWidth(), kWidth) << what;
  EXPECT_EQ(RgbOf(dib), rgb) << what;
}

}  // namespace

TEST_F(BmpInteropTest, ImageMagickReadsOurFiles) {
  const std::string convert = ImageMagick();
  if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  for (uint16_t bits : {1, 4, 8, 24}) {
    const std::string bmp = Path("ours" + std::to_string(bits) + ".bmp");
    std::vector<uint8_t> rgb;
    WriteInBlocks(bits, bmp, &rgb);
    const std::string raw = Path("im.rgb");
    // rgb: with -depth 8 writes bare top-down RGB bytes at 8 bits a channel, directly comparable
    // with the output of RgbOf.
    ASSERT_EQ(Shell(convert + " " + bmp + " -depth 8 rgb:" + raw), 0) << bits;
    EXPECT_EQ(ReadFile(raw), rgb) << bits << " bits";
  }
}

TEST_F(BmpInteropTest, PillowReadsOurFiles) {
  const std::string python = PythonWithPillow();
  if (python.empty()) GTEST_SKIP() << "Python's Pillow is not installed";
  // The script is written in each test because TearDown removes the directory.
  WriteFile(Path("pillow.py"), std::vector<uint8_t>(kPillowScript, kPillowScript + std::strlen(kPillowScript)));
  for (uint16_t bits : {1, 4, 8, 24}) {
    const std::string bmp = Path("ours" + std::to_string(bits) + ".bmp");
    std::vector<uint8_t> rgb;
    WriteInBlocks(bits, bmp, &rgb);
    const std::string raw = Path("pillow.rgb");
    // dump parses the width and height without using them, so 0 0 suffices.
    ASSERT_EQ(Shell(python + " " + Path("pillow.py") + " dump 0 0 " + bmp + " " + raw), 0) << bits;
    EXPECT_EQ(ReadFile(raw), rgb) << bits << " bits";
  }
}

TEST_F(BmpInteropTest, WeReadImageMagickFiles) {
  const std::string convert = ImageMagick();
  if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const struct {
    uint16_t bits;
    int colours;
    const char* options;
  } cases[] = {{1, 2, "-type Palette"}, {4, 9, "-type Palette"}, {8, 40, "-type Palette"}, {24, 65, "-type TrueColor"}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> rgb = Sample(c.colours);
    WriteFile(Path("in.ppm"), Ppm(rgb));
    const std::string bmp = Path("im.bmp");
    ASSERT_EQ(Shell(convert + " " + Path("in.ppm") + " " + c.options + " -compress None BMP3:" + bmp), 0);
    ExpectReadAs(bmp, c.bits, rgb, "ImageMagick " + std::to_string(c.bits));
  }
}

TEST_F(BmpInteropTest, WeReadPillowFiles) {
  const std::string python = PythonWithPillow();
  if (python.empty()) GTEST_SKIP() << "Python's Pillow is not installed";
  WriteFile(Path("pillow.py"), std::vector<uint8_t>(kPillowScript, kPillowScript + std::strlen(kPillowScript)));
  const struct {
    uint16_t bits;
    int colours;
    const char* mode;
  } cases[] = {{1, 2, "1"}, {8, 2, "L"}, {8, 40, "P"}, {24, 65, "RGB"}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> rgb = Sample(c.colours);
    WriteFile(Path("in.rgb"), rgb);
    const std::string bmp = Path("pillow.bmp");
    // The arguments follow the script's sys.argv: save, width, height, input, output, mode.
    ASSERT_EQ(Shell(python + " " + Path("pillow.py") + " save " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                  " " + Path("in.rgb") + " " + bmp + " " + c.mode),
              0)
        << c.mode;
    ExpectReadAs(bmp, c.bits, rgb, std::string("Pillow ") + c.mode);
  }
}
