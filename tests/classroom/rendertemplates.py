#!/usr/bin/env python3
"""Renders Home Assistant's value templates with Jinja2, as Home Assistant does for an MQTT
message: standard input holds a JSON list of [template, payload] pairs, where payload is the
message's JSON text, given to the template as value_json; prints the JSON list of the results."""

import json
import sys

import jinja2

environment = jinja2.Environment()
pairs = json.load(sys.stdin)
print(json.dumps([environment.from_string(template).render(value_json=json.loads(payload), value=payload)
                  for template, payload in pairs]))
