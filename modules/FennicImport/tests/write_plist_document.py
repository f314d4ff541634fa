"""Writes a drawing product document's "plumo.data" with Python's plistlib: a keyed archive (binary, with UIDs) of a
composition placing a drawing sequence, built here field by field without the application's own archive code."""
import plistlib
import struct
import sys

objects = ['$null']
classes = {}


def add(value):
    objects.append(value)
    return plistlib.UID(len(objects) - 1)


def class_uid(name, hierarchy):
    if name not in classes:
        classes[name] = add({'$classname': name, '$classes': [name] + hierarchy + ['NSObject']})
    return classes[name]


def instance(name, entries, hierarchy=()):
    slot = add(None)
    entries = dict(entries)
    entries['$class'] = class_uid(name, list(hierarchy))
    objects[slot.data] = entries
    return slot


def array(items):
    return instance('NSArray', {'NS.objects': list(items)})


def color(red, green, blue):
    return instance('UIColor', {'UIRed': red, 'UIGreen': green, 'UIBlue': blue, 'UIAlpha': 1.0,
                                'UIColorComponentCount': 4})


def bezier(elements):
    data = b''
    for kind, points in elements:
        data += struct.pack('<II', kind, len(points))
        for x, y in points:
            data += struct.pack('<dd', x, y)
    return instance('UIBezierPath', {'UIBezierPathCGPathDataKey': add(data)})


def square(x, y, size):
    return bezier([(0, [(x, y)]), (1, [(x + size, y)]), (1, [(x + size, y + size)]), (1, [(x, y + size)]), (4, [])])


def drawing(guid, red):
    path = instance('ZQUnmanagedPath', {'closed': True, 'path': square(0, 0, 10)})
    fill = instance('ZQSolidShapeColor', {'color': color(red, 0.0, 0.0)}, ['ZQShapeColor'])
    shape = instance('ZQUnmanagedShape', {'fillColor': fill, 'lineWidth': 2.0, 'paths': array([path])})
    layer = instance('ZQUnmanagedDrawingLayer', {'bounds': add('{{0, 0}, {10, 10}}'), 'shapes': array([shape])})
    return instance('ZQUnmanagedDrawing', {'guid': add(guid), 'drawingLayers': array([layer])})


def keyframe(tick):
    records = struct.pack('<iff', 0, 0.0, 0.0) + struct.pack('<iff', 1, 100.0, 50.0)
    return instance('ZQKeyframe', {'tick': tick, 'anchor': add('{5, 5}'), 'rotation': 0.25, 'scale': add('{1, 1}'),
                                   'opacity': 1.0, 'rotationStyle': 0, 'extraRotations': 0, 'rate': 1.0,
                                   'path': add(records)})


root = add(None)
sequence = instance('ZQUnmanagedDrawingSequence',
                    {'guid': add('SEQUENCE'), 'framesPerSecond': 12, 'canvasFrame': add('{{0, 0}, {320, 240}}'),
                     'drawings': array([drawing('D1', 1.0), drawing('D2', 0.5)])}, ['ZQUnmanagedCanvasClip'])
model = instance('ZQMutableKeyframeRenderingModel', {'keyframes': array([keyframe(0.0), keyframe(15.0)])})
placement = instance('ZQUnmanagedCanvasComposedClip', {'guid': add('SEQUENCE'), 'startTick': 45,
                                                       'timelineLayerIndex': 0, 'renderingModel': model})
composition = instance('ZQUnmanagedComposition', {'guid': add('MAIN'), 'canvasFrame': add('{{0, 0}, {640, 480}}'),
                                                  'canvasComposedClips': array([placement])},
                       ['ZQUnmanagedCanvasClip'])
objects[root.data] = {'NS.objects': [sequence, composition], '$class': class_uid('NSArray', [])}

archive = {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$top': {'root': root}, '$objects': objects}
with open(sys.argv[1], 'wb') as output:
    plistlib.dump(archive, output, fmt=plistlib.FMT_BINARY)
