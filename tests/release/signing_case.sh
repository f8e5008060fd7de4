#!/usr/bin/env bash
echo "SKIP: not yet" >&2; exit 77
