// A data source over the fakes, with the application's side of the calls.
#pragma once

#include "SourceIdentity.h"
#include "TwainFakes.h"
#include "TwainSource.h"

#include <gtest/gtest.h>

#include <vector>

// Owns the fakes and the source built over them. ui, shell and memory are declared before source,
// so they are constructed before source is.
struct SourceHarness {
  explicit SourceHarness(const BufferLimits& limits = BufferLimits{})
      : source(ui, shell, memory, limits, MakeSourceIdentity("Family", "Product", "V1.00")) {
    // The scanner caps and defaults that tests rely on: gray at 300 dpi, and a 16 × 10 image at 8
    // bits.
    ui.caps.OpticalDPI[0] = 600;
    ui.caps.ScanDPImin = 50;
    ui.caps.ScanDPImax = 1200;
    ui.caps.WindowRight[0] = 5100;
    ui.caps.WindowBottom[0] = 7016;
    ui.defaults.Param.ScanMode = kScanGray;
    ui.defaults.Param.Resolution = 300;
    ui.defaults.Param.Threshold = 128;
    ui.defaults.Param.Right = 8.5f;
    ui.defaults.Param.Bottom = 11.0f;
    ui.SetImage(16, 10, 8);
    // Id 7 is the application's; Open gives the source 99.
    app.Id = 7;
    PutTwainText(app.ProductName, sizeof app.ProductName, "Test Application");
  }

  TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    return source.Entry(&app, dg, dat, msg, data);
  }
  TW_UINT16 Control(TW_UINT16 dat, TW_UINT16 msg, void* data) { return Call(DG_CONTROL, dat, msg, data); }
  TW_UINT16 Image(TW_UINT16 dat, TW_UINT16 msg, void* data) { return Call(DG_IMAGE, dat, msg, data); }

  // The condition code, read and cleared.
  TW_UINT16 Condition() {
    TW_STATUS status{};
    Control(DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
  }
  // SourceState is kept in hundreds; the quotient is the TWAIN state.
  int State() const { return source.Session().SourceState / 100; }

  TW_UINT16 Open() {
    // The source's own identity is sent back with Id 99, which the source then keeps as its id.
    TW_IDENTITY assigned = source.Session().SourceIdentity;
    assigned.Id = 99;
    return Control(DAT_IDENTITY, MSG_OPENDS, &assigned);
  }
  TW_UINT16 Enable(bool showUi) {
    // ModalUI is 1, and the address of parent serves as the parent window.
    TW_USERINTERFACE ui{TW_BOOL(showUi), 1, &parent};
    return Control(DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
  }
  TW_UINT16 SetOne(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    // The container is a block from the fake memory, freed after the call whatever the call
    // returns.
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, memory.Alloc(sizeof(TW_ONEVALUE))};
    TW_ONEVALUE value{itemType, item};
    std::memcpy(memory.Lock(capability.hContainer), &value, sizeof value);
    const TW_UINT16 rc = Control(DAT_CAPABILITY, MSG_SET, &capability);
    memory.Free(capability.hContainer);
    return rc;
  }
  // The transfer mechanism, in state 4; files go to the test's folder.
  void UseMech(TW_UINT16 mech) {
    ASSERT_EQ(TWRC_SUCCESS, SetOne(ICAP_XFERMECH, TWTY_UINT16, mech));
    TW_SETUPFILEXFER setup{};
    // Every mechanism also gets a file set-up, so any file transfer writes into the test folder
    // instead of the default path.
    PutTwainText(setup.FileName, sizeof setup.FileName, ::testing::TempDir() + "twain_source_test.bmp");
    setup.Format = TWFF_BMP;
    ASSERT_EQ(TWRC_SUCCESS, Control(DAT_SETUPFILEXFER, MSG_SET, &setup));
  }
  TW_UINT16 NativeXfer(TW_HANDLE& image) { return Image(DAT_IMAGENATIVEXFER, MSG_GET, &image); }
  // The transfer of one image by the mechanism, strip by strip in memory;
  // the last return code.
  TW_UINT16 Transfer(TW_UINT16 mech) {
    // A file transfer writes the file and returns a single code.
    if (mech == TWSX_FILE) return Image(DAT_IMAGEFILEXFER, MSG_GET, nullptr);
    if (mech == TWSX_NATIVE) {
      TW_HANDLE image = nullptr;
      const TW_UINT16 rc = NativeXfer(image);
      // The native image is freed here, so callers never hold it.
      if (image) memory.Free(image);
      return rc;
    }
    // 4096 bytes hold 256 of the default 16-byte lines.
    std::vector<uint8_t> buffer(4096);
    TW_IMAGEMEMXFER xfer{};
    xfer.Memory = {TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
    TW_UINT16 rc = TWRC_SUCCESS;
    while (rc == TWRC_SUCCESS) rc = Image(DAT_IMAGEMEMXFER, MSG_GET, &xfer);
    return rc;
  }
  // count receives the Count that the source writes back.
  TW_UINT16 EndXfer(TW_UINT16& count) {
    TW_PENDINGXFERS pending{};
    const TW_UINT16 rc = Control(DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    count = pending.Count;
    return rc;
  }

  // Brings a fresh source to TWAIN state 3 to 7 with the dialog shown.
  void ToState(int state) {
    // Each step builds on the one before it: state 5 shows the dialog, state 6 comes from the
    // dialog's Scan, and state 7 from one finished native transfer.
    if (state >= 4) {
      ASSERT_EQ(TWRC_SUCCESS, Open());
    }
    if (state >= 5) {
      ASSERT_EQ(TWRC_SUCCESS, Enable(true));
    }
    if (state >= 6) source.PrepareXfer();
    if (state >= 7) {
      TW_HANDLE image = nullptr;
      ASSERT_EQ(TWRC_XFERDONE, NativeXfer(image));
      memory.Free(image);
    }
    ASSERT_EQ(state, State());
  }

  FakeScanUi ui;
  FakeShell shell;
  FakeMemory memory;
  TwainSource source;
  TW_IDENTITY app{};
  // The record used by the tests' MSG_RESET calls.
  TW_PENDINGXFERS pending{};
  int parent = 0;
};
