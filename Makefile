# Lumora: `make run` builds and opens the app, `make test` builds and runs every suite.
SHELL := /bin/bash
BUILD := build/host
JOBS ?= 2
# ON lets a development build read .env.local from this tree (never for packages).
DEV_ENV_FILE ?= OFF
# WebDriver control of the host: on for test builds only (make test turns it on).
AUTOMATION ?= OFF

.PHONY: run test deps ui host preview bench test-host test-ui test-e2e test-webkit test-package package typecheck clean

deps:
	@scripts/install-deps

ui: deps
	cd ui && npx tsc -b && npx vite build

host: ui
	cmake -S host -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_DEV_ENV_FILE=$(DEV_ENV_FILE) -DLUMORA_TEST_AUTOMATION=$(AUTOMATION) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

# The Debian package (build/package/*.deb), checked before it is handed out.
# Its own build tree, without test automation, development settings, tests or
# benchmarks: switching those in build/host would rebuild all of it each time.
PACKAGE_BUILD := build/package-host
package: ui
	cmake -S host -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_DEV_ENV_FILE=OFF -DLUMORA_TEST_AUTOMATION=OFF -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	rm -rf build/package
	cpack --config $(PACKAGE_BUILD)/CPackConfig.cmake -B build/package >/dev/null
	rm -rf build/package/_CPack_Packages
	packaging/tests/check-package --release build/package/*.deb

run: host
	@scripts/run

preview: ui
	@scripts/preview

test: AUTOMATION = ON
test: host
	@scripts/run-tests

test-host: host
	scripts/test-session ctest --test-dir $(BUILD) --output-on-failure

# Package checks and the install test on a package of the current build.
test-package: host
	packaging/tests/run $(BUILD)

test-ui: deps
	cd ui && npx tsc -b && npx vitest run

test-e2e: ui
	cd ui && npx vitest run --config vitest.e2e.config.ts

# The real host driven over WebDriver (needs the automation build).
test-webkit: AUTOMATION = ON
test-webkit: host
	scripts/test-session bash -c 'cd ui && npx vitest run --config vitest.webkit.config.ts'

# UI benchmarks also run in the real host over WebDriver (automation build).
bench: AUTOMATION = ON
bench: host
	@scripts/bench

clean:
	rm -rf build ui/dist
