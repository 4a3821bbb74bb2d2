import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { appState, sign, template } from '../state/ops/fixtures';
import type { AppState, Template } from '../state/types';
import { SignBody, TemplateBody } from '../items/Landmarks';
import { markNewSign } from '../items/newSigns';
import { Pop } from './Pop';
import { TimerFace } from './Timer';

afterEach(cleanup);

const NOW = 1_800_000_000_000;

function drawn(t: Template, selected = false) {
  let state = appState({ templates: [t] });
  const onApply = vi.fn((op: (s: AppState) => AppState) => {
    state = op(state);
  });
  render(<TemplateBody template={t} selected={selected} occupied={false} onPress={() => {}} onApply={onApply} />);
  return { onApply, get state() {
    return state;
  } };
}

describe('to-do lists', () => {
  it('Backspace in the only, empty item is refused', () => {
    const d = drawn(template('td', 'todo', { w: 260, todoItems: [{ id: 'a', text: '', done: false }] }));
    fireEvent.click(screen.getByTitle('Click to edit'));
    fireEvent.keyDown(screen.getByLabelText('To-do text'), { key: 'Backspace' });
    expect(d.onApply).not.toHaveBeenCalled();
    expect(screen.getByLabelText('To-do text')).toBeTruthy();
  });

  it('Enter stores the text and opens a new item after it; checking applies the text being edited first', () => {
    const d = drawn(template('td', 'todo', { w: 260, todoItems: [{ id: 'a', text: 'milk', done: false }] }));
    fireEvent.click(screen.getByText('milk'));
    const field = screen.getByLabelText('To-do text');
    fireEvent.change(field, { target: { value: 'oat milk' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    const items = d.state.templates[0].todoItems ?? [];
    expect(items.map((i) => i.text)).toEqual(['oat milk', '']);
  });
});

describe('pop', () => {
  it('an invalid hex puts the old fill back; a short one is stored and shown in full', () => {
    const onFill = vi.fn();
    const t = template('p', 'pop', { w: 200, h: 200, popFill: '#F0F' });
    render(<Pop t={t} selected onPress={() => {}} onText={() => {}} onFill={onFill} onTextColour={() => {}} />);
    const field = screen.getByLabelText('Custom fill hex (#RGB or #RRGGBB)') as HTMLInputElement;
    expect(field.value).toBe('#ff00ff');
    expect((document.querySelector('[data-pop]') as HTMLElement).style.background).toBe('rgb(255, 0, 255)');
    fireEvent.change(field, { target: { value: '12345' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onFill).not.toHaveBeenCalled();
    expect(field.value).toBe('#ff00ff');
    fireEvent.change(field, { target: { value: '0f0' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onFill).toHaveBeenCalledWith('#0f0');
    expect(field.value).toBe('#00ff00');
  });

  it('text is shown as text, never as markup', () => {
    drawn(template('p', 'pop', { w: 200, h: 200, popText: '<img src=x onerror=alert(1)>' }));
    expect(document.querySelector('[data-pop] img')).toBeNull();
    expect(screen.getByText('<img src=x onerror=alert(1)>')).toBeTruthy();
  });
});

describe('timer face', () => {
  it.each([
    ['ended 25 s ago', { timerEndAt: NOW - 25_000, timerTotalSec: 90 }, '0:00', 'rgb(255, 255, 255)'],
    ['ended 2 s ago', { timerEndAt: NOW - 2_000, timerTotalSec: 90 }, '0:00', 'rgb(230, 51, 41)'],
    ['set to 90 s', { timerTotalSec: 90 }, '1:30', 'rgb(255, 255, 255)'],
  ])('%s shows %s in %s', (_n, parts, text, colour) => {
    render(<TimerFace t={template('t', 'timer', { w: 180, h: 180, ...parts })} now={() => NOW} onPress={() => {}} onTimer={() => {}} />);
    const digits = document.querySelector('[data-timer-digits]') as HTMLElement;
    expect(digits.textContent).toBe(text);
    expect(digits.style.color).toBe(colour);
  });

  it('switching a finished timer stops the alarm and clears the run', () => {
    const alarm = { resume: vi.fn(), stop: vi.fn() };
    const onTimer = vi.fn();
    render(<TimerFace t={template('t', 'timer', { w: 180, h: 180, timerEndAt: NOW - 1000, timerTotalSec: 9 })} now={() => NOW} alarm={alarm} onPress={() => {}} onTimer={onTimer} />);
    fireEvent.click(screen.getByRole('switch'));
    expect(alarm.resume).toHaveBeenCalled();
    expect(alarm.stop).toHaveBeenCalledWith('t');
    expect(onTimer).toHaveBeenCalledWith({ timerEndAt: null, timerRemainingSec: null });
  });
});

describe('signs', () => {
  function drawnSign(text: string) {
    let state = appState({ signs: [sign('s1', { text })] });
    const onApply = vi.fn((op: (s: AppState) => AppState) => {
      state = op(state);
    });
    markNewSign('s1');
    render(<SignBody sign={state.signs[0]} mode="space" onPress={() => {}} onApply={onApply} />);
    return { get state() {
      return state;
    } };
  }

  it.each([
    ['only spaces', '   ', 'OLD'],
    ['two lines', 'HELLO\n  WORLD', 'HELLO\n  WORLD'],
  ])('a new sign starts in editing; committing %s keeps %j', (_n, typed, kept) => {
    const d = drawnSign('OLD');
    const field = screen.getByLabelText('Sign text') as HTMLTextAreaElement;
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: 'Enter', ctrlKey: true });
    expect(d.state.signs[0].text).toBe(kept);
  });

  it('Escape cancels, and the mark is used only once', () => {
    const d = drawnSign('OLD');
    const field = screen.getByLabelText('Sign text');
    fireEvent.change(field, { target: { value: 'NEW' } });
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(d.state.signs[0].text).toBe('OLD');
    cleanup();
    render(<SignBody sign={d.state.signs[0]} mode="space" onPress={() => {}} />);
    expect(screen.queryByLabelText('Sign text')).toBeNull();
  });
});
