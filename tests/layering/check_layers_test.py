#!/usr/bin/env python3
"""The include check on small trees made for the purpose, then on the real tree.

Each case lays out a tree with one including file and the header it includes, runs the
check and compares its verdict; a wrong-way include must fail the check and name the file.
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers")

LAYERS = "set(SVGA_LAYERS util core platform files chips banking draw colour modes)\n"

# (including file, included header, whether the check accepts it)
CASES = [
    ("svga/platform/ports.cpp", "svga/core/graphics_state.h", True),
    ("svga/core/graphics_state.h", "svga/platform/machine.h", False),
    ("svga/draw/lines.cpp", "svga/banking/bank_tracking.h", True),
    ("svga/banking/bank_tracking.cpp", "svga/draw/lines.h", False),
    ("svga/chips/probe.cpp", "svga/modes/mode_services.h", False),
    ("svga/colour/palette_file.cpp", "svga/files/data_files.h", True),
    ("svga/files/data_files.cpp", "svga/colour/palette_list.h", False),
    ("svga/modes/set_s8_mode.cpp", "svga/svga.h", False),
    ("svga/svga.h", "svga/modes/set_s8_mode.h", True),
    ("svga/chips/probe.cpp", "machine/virtual_pc.h", False),
    ("svga/unknown/thing.cpp", "svga/core/flags.h", False),
    ("machine/virtual_pc.h", "svga/platform/machine.h", True),
    ("machine/virtual_pc.h", "svga/core/far_address.h", True),
    ("machine/cards/card.cpp", "svga/core/graphics_state.h", False),
    ("machine/cards/card.cpp", "frontends/frame.h", False),
    ("frontends/window.cpp", "machine/virtual_pc.h", True),
    ("frontends/window.cpp", "svga/draw/lines.h", False),
    ("test/visual_tests.cpp", "svga/svga.h", True),
    ("test/visual_tests.cpp", "svga/draw/lines.h", False),
    ("test/visual_tests.cpp", "machine/virtual_pc.h", False),
    ("launcher/launcher.cpp", "test/test_program.h", True),
    ("launcher/launcher.cpp", "svga/modes/set_s8_mode.h", False),
    ("tests/draw/line_test.cpp", "machine/virtual_pc.h", True),
]


def run_check(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_each_include_gets_its_verdict(self):
        for source, target, accepted in CASES:
            with self.subTest(source=source, target=target), \
                    tempfile.TemporaryDirectory() as root:
                write(root, "CMakeLists.txt", LAYERS)
                write(root, target, "#pragma once\n")
                write(root, source, f'#include <cstdint>\n\n#include "{target}"\n')
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout)
                if not accepted:
                    self.assertIn(f"{source}:3: includes {target}", result.stdout)

    def test_a_local_include_is_judged_by_the_file_it_names(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "CMakeLists.txt", LAYERS)
            write(root, "svga/modes/steps.h", "#pragma once\n")
            write(root, "svga/core/state.h", '#include "../modes/steps.h"\n')
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("svga/core/state.h:1: includes svga/modes/steps.h", result.stdout)

    def test_only_the_platform_layer_calls_the_machine(self):
        for source, accepted in [("svga/platform/ports.cpp", True),
                                 ("svga/banking/vesa_bank_routines.cpp", False)]:
            with self.subTest(source=source), tempfile.TemporaryDirectory() as root:
                write(root, "CMakeLists.txt", LAYERS)
                write(root, source, "void f() { svga::CurrentMachine().interruptWindow(); }\n")
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout)

    def test_the_tree_itself_keeps_its_layers(self):
        result = run_check(os.path.join(os.path.dirname(SCRIPT), ".."))
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
