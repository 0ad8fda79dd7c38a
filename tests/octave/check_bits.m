function check_bits(what, got, want)
  % Fails the script unless got and want have the same size and the same
  % 64-bit pattern in every entry (signed zeros and NaN patterns included).
  global failures
  if isempty(failures)
    failures = 0;
  end
  same = isequal(size(got), size(want)) && isa(got, 'double') && ...
         isequal(typecast(got(:), 'uint64'), typecast(double(want(:)), 'uint64'));
  if ~same
    failures = failures + 1;
    printf('FAIL %s\n', what);
    disp(got); disp(want);
  end
end
